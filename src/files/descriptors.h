// Whether the process may still open files: Qt's application ends the process when it cannot.
#pragma once

namespace tarilon {

// Whether `count` more files can be opened now (descriptors under the
// process's limit, ulimit -n); always true on Windows. Qt's GUI application
// aborts the process when its event loop cannot open the few it needs.
bool descriptors_available(int count);

}  // namespace tarilon
