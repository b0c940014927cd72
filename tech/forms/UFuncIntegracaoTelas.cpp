/*
 * Styles the reminder memo and gathers the registration of five groups of windows into one call.
 */
#include "tech/forms/UFuncIntegracaoTelas.h"

#include <QPlainTextEdit>

#include "tech/forms/JanelasComando.h"
#include "tech/forms/JanelasEscolha.h"
#include "tech/forms/JanelasMacro.h"
#include "tech/forms/JanelasMensagem.h"
#include "tech/forms/UMonitEnviaCmdEmail.h"

namespace kdv::tech {

void ExibeLembrete(QPlainTextEdit* memo, const QString& texto) {
    memo->setPlainText(texto);
    QFont fonte = memo->font();
    fonte.setBold(true);
    memo->setFont(fonte);
    QPalette cores = memo->palette();
    // The three groups are set alike, so the white on red also holds while the window is inactive
    // or the memo is disabled; setting the active group alone would lose it then.
    for (const QPalette::ColorGroup grupo :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        cores.setColor(grupo, QPalette::Base, Qt::red);
        cores.setColor(grupo, QPalette::Text, Qt::white);
    }
    memo->setPalette(cores);
    memo->setVisible(true);
}

void registraJanelas() {
    registraJanelasComando();
    registraJanelasMacro();
    registraJanelasEmail();
    registraJanelasMensagem();
    registraJanelasEscolha();
}

}  // namespace kdv::tech
