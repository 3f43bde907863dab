// How the programs end when memory runs out where no handler can catch it.
#pragma once

namespace tarilon {

// From now on a std::bad_alloc that ends the process (thrown inside Qt's
// code, which lets no exception through, or in a thread) writes
// "Не хватает памяти…" to standard error and exits with status 1, instead
// of aborting without a word. Any other exception that ends the process
// ends it as before. The message is made here, so that the ending needs no
// memory.
void end_with_message_when_out_of_memory();

}  // namespace tarilon
