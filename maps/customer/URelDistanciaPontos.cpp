/*
 * Builds the whole report in the constructor from rows already read, so the preview just shows
 * relatorio_ and queries nothing.
 */
#include "maps/customer/URelDistanciaPontos.h"

#include <QLocale>

#include "platform/base/MessageService.h"

TfrmRelDistanciaPontos::TfrmRelDistanciaPontos(const QString& cliente, const QString& rota,
                                               const QList<QVariantList>& pontos) {
    relatorio_.titulo = QStringLiteral("Distância Entre Pontos");
    relatorio_.campos = {{QStringLiteral("Cliente:"), cliente}, {QStringLiteral("Rota:"), rota}};
    relatorio_.colunas = {{QStringLiteral("Nome Fantasia"), 0.7},
                          {QStringLiteral("Distância (Mts.)"), 0.3, Qt::AlignRight}};
    relatorio_.logo = kdv::report::logoRelatorio();
    const QLocale local;  // the workstation's separators
    // Only positions 2 and 3 of a row are used. value() gives an invalid QVariant past the end, so
    // a short row prints an empty name or a zero distance instead of asserting.
    for (const QVariantList& p : pontos)
        relatorio_.linhas.append(
            {p.value(2).toString(), local.toString(p.value(3).toDouble(), 'f', 2)});
}

void TfrmRelDistanciaPontos::Visualiza() {
    kdv::report::Visualizacao previa(relatorio_);
    previa.setObjectName(QStringLiteral("frmRelDistanciaPontos"));
    kdv::ui::ModalRunner::current().run(previa);
}
