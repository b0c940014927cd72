#include "tech/forms/PainelParametros.h"

#include <QGroupBox>
#include <QLineEdit>

#include "platform/base/MessageService.h"

namespace kdv::tech {

namespace {

bool pedeContraSenha(const QString& textoLista) {
    return textoLista.contains(QStringLiteral("CONTRA-SENHA"), Qt::CaseSensitive);
}

}  // namespace

QWidget* PainelContraSenha::cria(QWidget* pai) {
    gpContraSenha = new QGroupBox(QStringLiteral("Digite a Senha"), pai);
    gpContraSenha->setObjectName(QStringLiteral("gpContraSenha"));
    edContraSenha = new QLineEdit(gpContraSenha);
    edContraSenha->setObjectName(QStringLiteral("edContraSenha"));
    edContraSenha->setGeometry(12, 22, 180, 23);
    gpContraSenha->hide();
    return gpContraSenha;
}

void PainelContraSenha::comandoEscolhido(const QString& textoLista) {
    if (!pedeContraSenha(textoLista)) {
        gpContraSenha->hide();
        return;
    }
    gpContraSenha->show();
    edContraSenha->setFocus();
}

std::optional<QString> PainelContraSenha::textoEnvio(const QString& textoLista,
                                                     const QString& textoRegistro) {
    if (!pedeContraSenha(textoLista))
        return textoRegistro;
    if (edContraSenha->text().isEmpty()) {
        ui::showMessage(ui::MsgIcon::Error, QStringLiteral("Erro"),
                        QStringLiteral("O campo de contra-senha de ve ser preenchido!"),
                        ui::MsgButton::Ok);
        return std::nullopt;
    }
    return edContraSenha->text();
}

std::unique_ptr<PainelParametros> CriaPainelContraSenha() {
    return std::make_unique<PainelContraSenha>();
}

}  // namespace kdv::tech
