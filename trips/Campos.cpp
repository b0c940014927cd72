/*
 * Builds line edits with an object name, owned by the parent widget through Qt.
 */
#include "trips/Campos.h"

#include <QLineEdit>

namespace kdv::trips {

QLineEdit* CampoData(QWidget* pai, const char* nome) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    // Each 9 takes a digit; an untouched field reads "//", not empty text.
    e->setInputMask(QStringLiteral("99/99/9999;_"));
    e->setMaximumWidth(110);
    return e;
}

QLineEdit* CampoSomenteLeitura(QWidget* pai, const char* nome) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setReadOnly(true);
    return e;
}

}  // namespace kdv::trips
