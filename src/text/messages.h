// Every message the program shows the user, in one table: what happened, where, and what to do.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "core/error.h"

namespace tarilon {

// The messages by what they say. %1, %2 stand for the arguments: a file's
// path as path_text shows it, a typed text, a row's number.
enum class Msg {
    // Typed numbers
    NotAnInteger,        // %1 the text
    FontSizeNotInteger,  // %1 the text
    AmountRowName,       // %1 the row's number: the name of its amount in the messages below
    AmountTotalName,
    AmountPlainName,      // an amount of no particular field
    AmountMissing,        // %1 the amount's name
    NotAnAmount,          // %1 the amount's name, %2 the text, %3 the decimal separator
    AmountOverLimit,      // %1 the amount's name
    AmountWithoutSource,  // %1 the amount's name
    // Files
    FileReadFailed,    // %1 the path, %2 one of the reasons below
    FileWriteFailed,   // %1 the path, %2 one of the reasons below
    FileOpenFailed,    // %1 the path
    FileCreateFailed,  // %1 the path
    NotARegularFile,   // %1 the path
    FileTooLarge,      // %1 the path
    SaveTooLarge,      // %1 the path, %2 the limit in MiB
    ValueTooLong,      // %1 the key, %2 the limit in characters
    ReasonNotFound,
    ReasonReadDenied,
    ReasonWriteDenied,
    ReasonDiskFull,
    ReasonTooManyFiles,
    ReasonBadName,
    ReasonIsDirectory,
    ReasonNotADirectory,
    ReasonIo,  // %1 the system's error code
    // The journal
    JournalFailed,  // %1 the journal's path, %2 one of the journal's reasons
    JournalBusy,
    JournalCorrupt,
    JournalDenied,
    JournalDiskFull,
    JournalTooBig,
    JournalOther,           // %1 the database's error code
    JournalNewer,           // %1 the journal's schema version
    NotAJournal,            // %1 the path
    JournalNotRecorded,     // %1 why
    ExportOverProgramFile,  // %1 the path
    OutputOverProgramFile,  // %1 the path
    NoPaintingThread,
    NoFileDescriptors,
    // The lock of the program's files, the command line
    FilesBusy,        // %1 the lock file's path
    CannotLockFiles,  // %1 the lock file's path
    StandardOutputFailed,
    DirOptionEmpty,      // %1 the option
    OptionRepeated,      // %1 the option
    NoTotalOfRow,        // %1 the row's name option, %2 its amount option
    DataFolderUnset,     // %1 the environment variable
    DataFolderRelative,  // %1 the environment variable, %2 its value
    InternalError,       // %1 what the library said
    InternalErrorUnknown,
    OutOfMemory,
    // The page and the guide
    PageNotDrawn,
    PageOutOfMemory,
    HelpUnreadable,  // %1 the path
    NoTotal,
    DoesNotFit,  // %1 the names of the texts, set apart by ", "
    // The requisites
    InnLength,
    InnCheckDigit,
    KppLength,
    BicLength,
    BicStart,
    AccountLength,
    AccountKey,
    // The requisites before a slip leaves the program, and on the first start
    RequisiteNameInn,  // the requisites' names, as their boxes are captioned
    RequisiteNameRs,
    RequisiteNameFrom,
    RequisiteNameBank,
    RequisiteNameTo,
    RequisiteNameDeb,
    RequisiteNameIst,
    RequisiteNameBic,
    RequisiteNameDepositorBank,
    RequisiteNameDepositorBic,
    RequisiteEmpty,          // a requisite the slip prints, left empty
    SlipRequisitesWarnings,  // %1 whose requisites (the kind, the organisation), %2 the warnings, one a line
    SaveRequisitesAnyway,    // %1 the warnings, one a line
    FirstStartOffer,
    // The first start's choice of the form's layout: the question and its two answers
    FormChoiceQuestion,
    FormChoiceCurrent,
    FormChoiceOld,
    // The help window's search; printing without the preview
    HelpSearchWrapped,
    HelpSearchNotFound,  // %1 the text searched for
    PrintUnfitted,       // %1 what does not fit (DoesNotFit)
    // The source-list editor
    ListSavedOthersUnread,  // %1 the kind's name, %2 the read failures, one a line
    // A file outside the program's folder (a saved PDF, an exported CSV): the
    // hint names the file's own folder, %1
    ReasonNotFoundIn,
    ReasonReadDeniedIn,
    ReasonWriteDeniedIn,
    // Organisations and numbered slips
    NoSuchOrganisation,   // %1 the name as typed
    OrganisationRemoved,  // %1 the organisation's file name without ".ini"
    OrganisationNameControl,
    OrganisationNameEmpty,
    OrganisationNameTooLong,  // %1 the limit in characters
    OrganisationExists,       // %1 the name
    FirstOrganisationKept,
    RemoveOrganisationQuestion,  // %1 the name
    SlipOrganisationRemoved,     // %1 the slip's organisation, %2 the one it opens for
    NumberTaken,                 // %1 the number, %2 the year, %3 the next free number
    NotASlipNumber,              // %1 the text
    NoPrinter,
    FilesFolderNotMade,   // %1 the folder
    DataFolderNotOpened,  // %1 the folder
    // The command line's usage errors (exit status 2). An option is %1 as
    // typed ("--kind"); a list of values is set apart by ", "
    CliUnknownOption,      // %1 the option
    CliUnknownOptions,     // %1 the options
    CliMissingValue,       // %1 the option
    CliUnexpectedValue,    // %1 the option
    CliUnknownCommand,     // %1 the name
    CliMissingArguments,   // %1 how many the command takes, %2 how many it was given
    CliExtraArgument,      // %1 the first argument too many
    CliActionMissing,      // %1 the actions
    CliActionUnknown,      // %1 the action typed, %2 the actions
    CliOptionRequired,     // %1 the option
    CliOptionNotOneOf,     // %1 the option, %2 its value, %3 the values it takes
    CliOptionOnlyFor,      // %1 the option, %2 the action it belongs to
    CliOptionNeedsOption,  // %1 the option, %2 the option it needs
    CliNotOneCharacter,    // %1 the option, %2 its value
    CliNumberOutOfRange,   // %1 the option, %2 its value, %3 the least, %4 the most
    CliFileNotPdfOrPng,    // %1 the option, %2 its value, %3 and %4 the endings
    CliNotADate,           // %1 the option, %2 its value
    CliSlipNumber,         // %1 the option, %2 its value
    CliKeyEmpty,
    CliKeyWithEquals,  // %1 the key
    CliKeyWithLineBreak,
    CliValueWithLineBreak,
    CliKeyNotARequisite,  // %1 the option, %2 requisites' keys for example
    CliNeedsGui,          // %1 the command
    CliBadArguments,      // %1 what the parser said
    // The journal, found damaged
    JournalDamaged,
    NumberRepeated,    // %1 the number, %2 its year
    NumbersExhausted,  // %1 the year
    // The journal's listing and export
    CliOptionsExclusive,  // %1 and %2 the options
    // The saved deposits ("Шаблоны")
    TemplatesDamaged,  // %1 the file, %2 the line's number
    TemplateNameEmpty,
    TemplateNameTooLong,  // %1 the limit in characters
    TemplateExists,       // %1 the name
    TemplatesFull,        // %1 the limit
    ReplaceTemplate,      // %1 the name
    RemoveTemplate,       // %1 the name
    // Edits about to be thrown away, a tab about to be replaced
    SaveChanges,
    ReplaceUnprinted,  // %1 the tab's kind, %2 its total
    // What a slip states against itself, asked about or warned of
    TotalNotSum,          // %1 the total, %2 the sum of the rows
    WordsNotTotal,        // %1 the words as typed, %2 the total, %3 the total's words
    DateNotADay,          // %1 the date text
    SlipDisagrees,        // %1 the lines above, one a line
    WordsDoNotFit,        // %1 the words as typed
    SlipTitle,            // %1 the day, ДД.ММ.ГГГГ
    SlipTitleOfText,      // %1 a date text that names no day
    SlipTitleNumbered,    // %1 the number, %2 the day or the date text
    BatchUnknownColumn,   // %1 the file, %2 the column's place, %3 its name, %4 the known names
    BatchRepeatedColumn,  // %1 the file, %2 the column's place, %3 its name
    BatchRowFailed,       // %1 the file, %2 the line, %3 the column's place, %4 its name, %5 what is wrong
    BatchLineFailed,      // %1 the file, %2 the line, %3 what is wrong
    BatchTooManyFields,   // %1 the number of columns
    BatchOpenQuote,       // a quoted field not closed
    BatchNoSlips,         // %1 the file
    BatchNotAKind,        // %1 the text, %2 and %3 the kinds as typed
    BatchProgress,        // %1 slips made, %2 of all
    JournalSound,         // %1 the file
    JournalNone,
    TableReady,  // %1 the file, %2 how many slips, %3 their warnings, a line each after a line break
    Count
};

// The message's text as written, UTF-8, with its %1, %2.
std::string_view message_text(Msg id);

// The message in Windows-1251, each %N replaced by the Nth argument
// (Windows-1251 too); a %N without an argument stays as it is.
std::string message(Msg id, std::initializer_list<std::string_view> args = {});

// The Error of a text that is no whole number where one is stored or typed.
[[nodiscard]] Error invalid_integer(std::string_view text);

}  // namespace tarilon
