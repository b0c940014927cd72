/*
 * Holds the page setup that the printed reports share and shows the page in a modal preview.
 * Visualiza first lets the derived report fill its bands through AntesDeImprimir, then copies
 * title and footer, so that step may still change both.
 */
#include "customers/URelM1.h"

#include "platform/base/MessageService.h"

TfrmRelM1::TfrmRelM1(QWidget* owner) : Form(owner) {
    setObjectName(QStringLiteral("frmRelM1"));
    QuickRep1.orientacao = QPageLayout::Landscape;
    QuickRep1.margensMm = QMarginsF(10, 10, 10, 20);
    QuickRep1.autor = QStringLiteral("Tarvello Gerenciamento de Risco");
    QuickRep1.logo = kdv::report::logoRelatorio();
}

void TfrmRelM1::FormCreate() {
    setWindowTitle(qrlTitulo.toLower());
    QuickRep1.tituloDocumento = qrlTitulo.toLower();
}

void TfrmRelM1::Visualiza() {
    AntesDeImprimir();
    QuickRep1.titulo = qrlTitulo;
    QuickRep1.rodape = qrlRodape;
    kdv::report::Visualizacao previa(QuickRep1, this);
    previa.setObjectName(objectName());
    kdv::ui::ModalRunner::current().run(previa);
}
