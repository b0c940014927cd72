/*
 * Asks modally for a latitude and a longitude in masked fields and converts the typed text to
 * decimal degrees. Execute creates the form, runs it and, once it closes as accepted, passes each
 * field through textoDe to its parser. The constructor and that reading use the same two masks, so
 * a mask changed in one place must still match the other.
 */
#include "maps/vector/USelCoord.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "core/lib/UCoordenadas.h"
#include "platform/base/MessageService.h"
#include "platform/controls/EditMask.h"
#include "platform/forms/Forms.h"

namespace kdv::maps::vector {

namespace {

// Latitude has two degree digits and longitude three; the 1 keeps the colons and parentheses in
// the value, as in 23:30:00(S).
const QString kMascaraLatitude = QStringLiteral("99:99:99(L);1;_");
const QString kMascaraLongitude = QStringLiteral("999:99:99(L);1;_");

QLineEdit* novoEdit(QWidget* pai, const char* nome, const QString& mascara) {
    auto* edit = new QLineEdit(pai);
    edit->setObjectName(QLatin1String(nome));
    edit->setInputMask(controls::translateEditMask(mascara).inputMask);
    return edit;
}

}  // namespace

TfrmSelCoord::TfrmSelCoord(QWidget* owner) : forms::Form(owner) {
    setObjectName(QStringLiteral("frmSelCoord"));
    setWindowTitle(QStringLiteral("Seleciona Coordenadas"));
    setPosition(Position::ScreenCenter);

    auto* grade = new QGridLayout(this);
    edLatitude = novoEdit(this, "edLatitude", kMascaraLatitude);
    edLongitude = novoEdit(this, "edLongitude", kMascaraLongitude);
    grade->addWidget(new QLabel(QStringLiteral("Latitude"), this), 0, 0);
    grade->addWidget(edLatitude, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Longitude"), this), 1, 0);
    grade->addWidget(edLongitude, 1, 1);

    btOK = forms::newButton(this, "btOK", QStringLiteral("&OK"), "");
    btCancela = forms::newButton(this, "btCancela", QStringLiteral("Cancela"), "");
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btOK);
    botoes->addWidget(btCancela);
    grade->addLayout(botoes, 2, 0, 1, 2);
    setDefaultButton(btOK);
    setCancelButton(btCancela);
    connect(btOK, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(btCancela, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

QString TfrmSelCoord::textoDe(const QLineEdit* edit, const QString& mascara) {
    // displayText keeps the mask's blanks, which text() would drop, so every character stays at
    // its mask position.
    return controls::translateEditMask(mascara).valueFromText(edit->displayText());
}

bool TfrmSelCoord::Execute(double& latitude, double& longitude) {
    latitude = 0;
    longitude = 0;
    // With no owner, the unique_ptr alone frees the form, which must outlive the modal run because
    // its fields are read afterwards.
    std::unique_ptr<TfrmSelCoord> janela(forms::Forms::create<TfrmSelCoord>(nullptr));
    if (!janela || ui::ModalRunner::current().run(*janela) != QDialog::Accepted)
        return false;
    try {
        longitude = LongitudeParaGraus(textoDe(janela->edLongitude, kMascaraLongitude));
        latitude = LatitudeParaGraus(textoDe(janela->edLatitude, kMascaraLatitude));
        return true;
    } catch (const std::exception&) {
        ui::showMessage(ui::MsgIcon::Error, QStringLiteral("Erro"),
                        QStringLiteral("Coordenada definida Incorretamente,Verifique !!!"),
                        ui::MsgButton::Ok);
        // Longitude is converted first, so it may already hold a value when the latitude throws;
        // both go back to 0.
        latitude = 0;
        longitude = 0;
        return false;
    }
}

}  // namespace kdv::maps::vector
