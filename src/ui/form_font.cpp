#include "ui/form_font.h"

#include <QFont>
#include <QStringList>
#include <QWidget>

namespace tarilon::ui {

void use_form_font(QWidget& form) {
    QFont font = form.font();
    font.setFamilies({font.family(), QStringLiteral("Liberation Sans")});
    form.setFont(font);
}

}  // namespace tarilon::ui
