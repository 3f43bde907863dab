// The window program tarilon.
#include <QApplication>

#include "ui/program.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    tarilon::ui::set_up_application(app);
    tarilon::ui::Program program;
    program.show();
    return QApplication::exec();
}
