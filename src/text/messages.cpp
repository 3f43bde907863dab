#include "text/messages.h"

#include <array>

#include "text/cp1251.h"

namespace tarilon {
namespace {

struct Entry {
    Msg id;
    std::string_view text;
};

// In the order of Msg; the table's test holds every message to Russian text.
constexpr std::array kMessages{
    Entry{Msg::NotAnInteger, "«%1» — не целое число: введите только цифры"},
    Entry{Msg::FontSizeNotInteger, "Размер шрифта «%1» — не целое число: введите число пунктов цифрами, например 5"},
    Entry{Msg::AmountRowName, "Сумма источника %1"},
    Entry{Msg::AmountTotalName, "Итоговая сумма"},
    Entry{Msg::AmountPlainName, "Сумма"},
    Entry{Msg::AmountMissing, "%1 не указана"},
    Entry{Msg::NotAnAmount, "%1: «%2» — не сумма в рублях и копейках (например 1234%356)"},
    Entry{Msg::AmountOverLimit, "%1: миллиард рублей или больше — такую сумму бланк прописью не вмещает"},
    Entry{
        Msg::AmountWithoutSource,
        "%1 указана без источника взноса: она не войдёт ни в итог, ни в документ. Выберите источник или сотрите сумму"},
    Entry{Msg::FileReadFailed, "Не удалось прочитать файл «%1»: %2"},
    Entry{Msg::FileWriteFailed, "Не удалось сохранить файл «%1»: %2"},
    Entry{Msg::FileOpenFailed, "Не удалось открыть файл «%1». Проверьте, что он есть и доступен для чтения"},
    Entry{Msg::FileCreateFailed,
          "Не удалось записать файл «%1». Проверьте права на запись в его папку и место на диске"},
    Entry{Msg::NotARegularFile,
          "«%1» — не обычный файл, а устройство, канал или сокет. Уберите его из папки программы"},
    Entry{Msg::FileTooLarge, "Файл «%1» слишком велик: программа читает файлы не больше нескольких мегабайт"},
    Entry{Msg::SaveTooLarge, "Файл «%1» не сохранён: он стал бы больше %2 МиБ (строки сохраняются с окончанием CR LF)"},
    Entry{Msg::ValueTooLong, "Значение %1 длиннее %2 символов: оно не сохранено"},
    Entry{Msg::ReasonNotFound, "файла или папки нет. Проверьте, что файл лежит в папке программы"},
    Entry{Msg::ReasonReadDenied, "нет прав на чтение. Проверьте права на файл и папку программы"},
    Entry{Msg::ReasonWriteDenied, "нет прав на запись. Проверьте права на папку программы"},
    Entry{Msg::ReasonDiskFull, "на диске нет места. Освободите место и повторите"},
    Entry{Msg::ReasonTooManyFiles, "открыто слишком много файлов. Закройте лишние программы и повторите"},
    Entry{Msg::ReasonBadName, "недопустимое имя файла"},
    Entry{Msg::ReasonIsDirectory, "на месте файла папка. Переименуйте или удалите её"},
    Entry{Msg::ReasonNotADirectory, "на месте папки файл. Переименуйте или удалите его"},
    Entry{Msg::ReasonIo, "ошибка ввода-вывода (код %1)"},
    Entry{Msg::JournalFailed, "Журнал «%1»: %2"},
    Entry{Msg::JournalBusy, "занят другой копией программы. Повторите через минуту"},
    Entry{Msg::JournalCorrupt,
          "файл повреждён или это не журнал программы. Переименуйте его, и программа начнёт новый"},
    Entry{Msg::JournalDenied, "нет доступа к файлу. Проверьте права на файл и папку программы"},
    Entry{Msg::JournalDiskFull, "на диске нет места. Освободите место и повторите"},
    Entry{Msg::JournalTooBig, "запись слишком велика для журнала"},
    Entry{Msg::JournalOther, "ошибка базы данных (код %1)"},
    Entry{Msg::JournalNewer, "записан более новой версией программы (схема %1). Обновите программу"},
    Entry{Msg::NotAJournal, "«%1» — не журнал этой программы. Переименуйте файл, и программа начнёт новый журнал"},
    Entry{Msg::JournalNotRecorded, "Документ не записан в журнал: %1"},
    Entry{Msg::ExportOverProgramFile, "«%1» — файл самой программы: выберите для выгрузки другое имя"},
    Entry{Msg::OutputOverProgramFile,
          "«%1» — файл самой программы: сохраните страницу под другим именем или в другой папке"},
    Entry{Msg::NoPaintingThread,
          "Не удается запустить поток рисования: система не дает программе новых потоков (ограничение числа "
          "процессов или памяти). Закройте лишние программы или снимите ограничение и повторите"},
    Entry{Msg::NoFileDescriptors,
          "Программа не может открыть нужные ей файлы: открыто слишком много файлов (ограничение числа открытых "
          "файлов). Закройте лишние программы или снимите ограничение и повторите"},
    Entry{Msg::FilesBusy, "Файлы программы заняты другой программой (%1)"},
    Entry{Msg::CannotLockFiles, "Не удается заблокировать файлы программы (%1)"},
    Entry{Msg::StandardOutputFailed, "Не удается записать стандартный вывод"},
    Entry{Msg::DirOptionEmpty, "%1: не указана папка"},
    Entry{Msg::OptionRepeated, "%1 указан несколько раз: укажите его один раз"},
    Entry{Msg::NoTotalOfRow, "Не указана сумма: у %1 нет %2"},
    Entry{Msg::DataFolderUnset, "Переменная окружения %1 не задана: папку файлов программы не найти"},
    Entry{Msg::DataFolderRelative, "Переменная окружения %1 («%2») — не полный путь: папку файлов программы не найти"},
    Entry{Msg::InternalError, "Внутренняя ошибка программы: %1"},
    Entry{Msg::InternalErrorUnknown, "Внутренняя ошибка программы: исключение неизвестного типа"},
    Entry{Msg::OutOfMemory,
          "Программе не хватает памяти (ограничение памяти или её нет в системе). Закройте лишние программы или "
          "снимите ограничение и повторите"},
    Entry{Msg::PageNotDrawn, "Не удалось нарисовать страницу"},
    Entry{Msg::PageOutOfMemory, "Не хватает памяти для страницы: закройте лишние программы или уменьшите разрешение"},
    Entry{Msg::HelpUnreadable, "Не удалось прочитать справку «%1»: файл повреждён или не в формате RTF"},
    Entry{Msg::NoTotal, "Не указана сумма"},
    Entry{Msg::DoesNotFit, "Не помещается на бланке: %1"},
    Entry{Msg::InnLength, "ИНН должен состоять из 10 или 12 цифр"},
    Entry{Msg::InnCheckDigit, "Контрольная цифра ИНН не сходится"},
    Entry{Msg::KppLength, "КПП должен состоять из 9 знаков"},
    Entry{Msg::BicLength, "БИК должен состоять из 9 цифр"},
    Entry{Msg::BicStart, "БИК должен начинаться с 0"},
    Entry{Msg::AccountLength, "Номер счета должен состоять из 20 цифр"},
    Entry{Msg::AccountKey, "Контрольный ключ счета не сходится с БИК"},
    Entry{Msg::RequisiteNameInn, "ИНН"},
    Entry{Msg::RequisiteNameRs, "Расчетный счет"},
    Entry{Msg::RequisiteNameFrom, "От кого"},
    Entry{Msg::RequisiteNameBank, "Банк получателя"},
    Entry{Msg::RequisiteNameTo, "Получатель"},
    Entry{Msg::RequisiteNameDeb, "Счет дебет"},
    Entry{Msg::RequisiteNameIst, "Начало источника взноса"},
    Entry{Msg::RequisiteNameBic, "БИК банка"},
    Entry{Msg::RequisiteNameDepositorBank, "Банк-вноситель"},
    Entry{Msg::RequisiteNameDepositorBic, "БИК банка-вносителя"},
    Entry{Msg::RequisiteEmpty, "Не заполнено"},
    Entry{Msg::SlipRequisitesWarnings,
          "Реквизиты «%1» для объявления заполнены не полностью или с ошибками:\n\n%2\n\n"
          "Исправить реквизиты или продолжить с ними?"},
    Entry{Msg::SaveRequisitesAnyway, "В реквизитах есть ошибки:\n\n%1\n\nСохранить как есть?"},
    Entry{Msg::FirstStartOffer,
          "Реквизиты организации (ИНН, счет, банк, получатель) еще не заполнены. Заполнить их сейчас?\n\n"
          "Их можно заполнить и позже: меню «Настройки», пункты «Реквизиты — Бюджет…» и «Реквизиты — Внебюджет…»."},
    Entry{Msg::FormChoiceQuestion,
          "На какой форме бланка печатать объявления?\n\n"
          "Действующая — форма по Указанию Банка России № 3352-У, её принимают банки с 1 ноября 2014 г.\n"
          "Прежняя — форма, которую программа печатала до сих пор, для банка, который еще принимает её.\n\n"
          "Форму можно сменить в меню «Настройки», пункт «Настройки программы»."},
    Entry{Msg::FormChoiceCurrent, "Действующая форма"},
    Entry{Msg::FormChoiceOld, "Прежняя форма"},
    Entry{Msg::HelpSearchWrapped, "Дошли до конца, поиск продолжен с начала."},
    Entry{Msg::HelpSearchNotFound, "«%1» в справке не найдено."},
    Entry{Msg::PrintUnfitted, "%1.\nНапечатать документ так, как он есть?"},
    Entry{Msg::ListSavedOthersUnread,
          "Источники взноса — %1 сохранены, но не все файлы списков удалось прочитать: списки этих файлов в главном "
          "окне пусты.\n%2"},
    Entry{Msg::ReasonNotFoundIn, "файла или папки нет. Проверьте, что папка «%1» есть"},
    Entry{Msg::ReasonReadDeniedIn, "нет прав на чтение. Проверьте права на файл и папку «%1»"},
    Entry{Msg::ReasonWriteDeniedIn,
          "нет прав на запись. Проверьте права на файл и папку «%1» или выберите другую папку"},
    Entry{Msg::NoSuchOrganisation, "Организации «%1» нет"},
    Entry{Msg::OrganisationRemoved, "Организации «%1» нет: она удалена"},
    Entry{Msg::OrganisationNameControl, "Название организации не может содержать переводов строки и табуляции"},
    Entry{Msg::OrganisationNameEmpty, "Укажите название организации"},
    Entry{Msg::OrganisationNameTooLong, "Название организации длиннее %1 знаков"},
    Entry{Msg::OrganisationExists, "Организация «%1» уже есть"},
    Entry{Msg::FirstOrganisationKept, "Первую организацию удалить нельзя"},
    Entry{Msg::RemoveOrganisationQuestion,
          "Удалить организацию «%1» вместе с ее реквизитами? Записи журнала останутся."},
    Entry{Msg::SlipOrganisationRemoved,
          "Организация «%1» этого документа удалена; документ открыт для организации «%2»."},
    Entry{Msg::NumberTaken,
          "Объявление № %1 за %2 год уже есть в журнале, а номер объявления не повторяется. Следующий свободный "
          "номер — %3. Поставить его?"},
    Entry{Msg::NotASlipNumber, "Номер объявления «%1» — не число от 1 до 999999"},
    Entry{Msg::NoPrinter,
          "Принтер не установлен: страницу не на чем напечатать.\n"
          "Её можно сохранить в файл PDF и напечатать на другом компьютере."},
    Entry{Msg::FilesFolderNotMade,
          "Не удалось создать папку файлов программы «%1». Проверьте права на запись в папки над ней и место на "
          "диске"},
    Entry{Msg::DataFolderNotOpened,
          "Не удалось открыть папку «%1»: в системе не задана программа для просмотра папок. Откройте эту папку в "
          "Проводнике или другом файловом менеджере"},
    Entry{Msg::CliUnknownOption, "Неизвестный параметр %1"},
    Entry{Msg::CliUnknownOptions, "Неизвестные параметры: %1"},
    Entry{Msg::CliMissingValue, "После %1 не указано значение"},
    Entry{Msg::CliUnexpectedValue, "Параметр %1 не принимает значения"},
    Entry{Msg::CliUnknownCommand, "Неизвестная команда «%1»"},
    Entry{Msg::CliMissingArguments, "Не хватает аргументов: нужно %1, указано %2"},
    Entry{Msg::CliExtraArgument, "Лишний аргумент «%1»"},
    Entry{Msg::CliActionMissing, "Не указано действие: укажите одно из: %1"},
    Entry{Msg::CliActionUnknown, "Неизвестное действие «%1»: укажите одно из: %2"},
    Entry{Msg::CliOptionRequired, "Не указан параметр %1"},
    Entry{Msg::CliOptionNotOneOf, "%1 «%2»: укажите одно из: %3"},
    Entry{Msg::CliOptionOnlyFor, "Параметр %1 — только для %2"},
    Entry{Msg::CliOptionNeedsOption, "Параметр %1 действует только вместе с %2"},
    Entry{Msg::CliNotOneCharacter, "%1 «%2»: укажите один знак"},
    Entry{Msg::CliNumberOutOfRange, "%1 «%2»: укажите целое число от %3 до %4"},
    Entry{Msg::CliFileNotPdfOrPng, "%1 «%2»: укажите имя файла с окончанием %3 или %4"},
    Entry{Msg::CliNotADate, "%1 «%2»: укажите дату в виде ГГГГ-ММ-ДД, например 2026-03-05"},
    Entry{Msg::CliSlipNumber, "%1 «%2»: укажите номер объявления — число от 1 до 999999"},
    Entry{Msg::CliKeyEmpty, "Не указан ключ"},
    Entry{Msg::CliKeyWithEquals, "Ключ «%1» не может содержать знак «=»"},
    Entry{Msg::CliKeyWithLineBreak, "Ключ не может содержать перевод строки"},
    Entry{Msg::CliValueWithLineBreak, "Значение не может содержать перевод строки"},
    Entry{Msg::CliKeyNotARequisite,
          "С параметром %1 указывается ключ реквизита (%2 и другие): настройки программы общие для всех организаций"},
    Entry{Msg::CliNeedsGui, "Внутренняя ошибка программы: команде %1 нужно графическое приложение"},
    Entry{Msg::CliBadArguments, "Параметры команды не разобраны: %1"},
    Entry{Msg::JournalDamaged,
          "файл повреждён. Восстановите его из резервной копии или переместите в другую папку, и программа начнёт "
          "новый журнал"},
    Entry{Msg::NumberRepeated,
          "Объявление № %1 за %2 год уже есть в журнале: номер объявления не повторяется. Укажите другой номер"},
    Entry{Msg::NumbersExhausted,
          "Номера объявлений за %1 год кончились: в журнале уже есть № 999999. Укажите номер, которого в журнале нет"},
    Entry{Msg::CliOptionsExclusive, "Параметры %1 и %2 не указываются вместе"},
    Entry{Msg::TemplatesDamaged,
          "Файл шаблонов «%1» повреждён (строка %2): шаблоны не прочитаны. Исправьте файл или удалите его"},
    Entry{Msg::TemplateNameEmpty, "Укажите название шаблона"},
    Entry{Msg::TemplateNameTooLong, "Название шаблона длиннее %1 знаков"},
    Entry{Msg::TemplateExists, "Шаблон «%1» уже есть"},
    Entry{Msg::TemplatesFull, "Шаблонов уже %1: удалите ненужные, чтобы сохранить новый"},
    Entry{Msg::ReplaceTemplate, "Шаблон «%1» уже есть. Заменить его?"},
    Entry{Msg::RemoveTemplate, "Удалить шаблон «%1»?"},
    Entry{Msg::SaveChanges, "Сохранить изменения?"},
    Entry{Msg::ReplaceUnprinted,
          "На вкладке «%1» объявление на сумму %2 не напечатано. Открыть вместо него объявление из журнала?"},
    Entry{Msg::TotalNotSum, "Сумма %1 не равна сумме источников %2"},
    Entry{Msg::WordsNotTotal, "Сумма прописью «%1» — не сумма %2 («%3»)"},
    Entry{Msg::DateNotADay, "Дата «%1» — не день календаря"},
    Entry{Msg::SlipDisagrees, "%1\nНапечатать документ так, как он есть?"},
    Entry{Msg::WordsDoNotFit, "Сумма прописью «%1» не помещается в две строки бланка: сократите её"},
    Entry{Msg::SlipTitle, "Объявление от %1"},
    Entry{Msg::SlipTitleOfText, "Объявление от %1"},
    Entry{Msg::SlipTitleNumbered, "Объявление № %1 от %2"},
    Entry{Msg::BatchUnknownColumn, "%1, строка 1, столбец %2: неизвестный столбец «%3». Допустимы: %4"},
    Entry{Msg::BatchRepeatedColumn, "%1, строка 1, столбец %2: столбец «%3» указан второй раз"},
    Entry{Msg::BatchRowFailed, "%1, строка %2, столбец %3 («%4»): %5"},
    Entry{Msg::BatchLineFailed, "%1, строка %2: %3"},
    Entry{Msg::BatchTooManyFields, "полей больше, чем столбцов в первой строке (%1)"},
    Entry{Msg::BatchOpenQuote, "кавычка поля не закрыта до конца файла"},
    Entry{Msg::BatchNoSlips, "%1: в файле нет ни одной строки объявления"},
    Entry{Msg::BatchNotAKind, "«%1» — не вид счёта: укажите %2 (Бюджет) или %3 (Внебюджет)"},
    Entry{Msg::BatchProgress, "Объявлений готово: %1 из %2"},
    Entry{Msg::JournalSound, "Журнал «%1» проверен: повреждений нет"},
    Entry{Msg::JournalNone, "Журнала ещё нет: ни одно объявление не напечатано и не сохранено"},
    Entry{Msg::TableReady,
          "Таблица «%1»: объявлений — %2.%3\n\nНапечатать их все или сохранить одним файлом PDF? Каждое будет "
          "записано в журнал"},
};
static_assert(kMessages.size() == static_cast<std::size_t>(Msg::Count), "one text for every message");

constexpr bool in_order() {
    for (std::size_t i = 0; i < kMessages.size(); ++i) {
        if (kMessages[i].id != static_cast<Msg>(i)) {
            return false;
        }
    }
    return true;
}
static_assert(in_order(), "the table in the order of Msg");

}  // namespace

std::string_view message_text(Msg id) { return kMessages.at(static_cast<std::size_t>(id)).text; }

std::string message(Msg id, std::initializer_list<std::string_view> args) {
    const std::string text = utf8_to_cp1251(message_text(id));
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const auto n = static_cast<std::size_t>(text[i + 1] - '1');
            if (n < args.size()) {
                out += *(args.begin() + n);
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

Error invalid_integer(std::string_view text) { return Error(message(Msg::NotAnInteger, {text})); }

}  // namespace tarilon
