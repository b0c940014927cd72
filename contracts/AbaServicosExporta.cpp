// The spreadsheet of the items tab's list: one sheet "ItensExportados" named after the
// contract, in the installation's export folder.

#include <QApplication>
#include <QDir>
#include <QLabel>

#include "contracts/AbaServicosContrato.h"
#include "contracts/UCadContratoNew.h"
#include "platform/data/DataSet.h"
#include "platform/export/Exporter.h"
#include "platform/forms/FileServices.h"

using kdv::exporting::CellKind;
using kdv::ui::MsgButton;

namespace kdv::contracts {

namespace {

// The list's fields as the sheet's columns, under their names.
const std::pair<const char*, CellKind> kColunas[] = {
    {"cdContrato", CellKind::Integer},           {"dtVigencia", CellKind::DateTime},
    {"dtTermino", CellKind::DateTime},           {"cdProdutoFaturamento", CellKind::Integer},
    {"dsProdutoFaturamento", CellKind::Text},    {"dsUnidadeFaturamento", CellKind::Text},
    {"qtProdutoFaturamento", CellKind::Integer}, {"vlProdutoFaturamento", CellKind::Decimal},
    {"dsFontePagadora", CellKind::Text},         {"flProRata", CellKind::Integer},
    {"flItemAdicional", CellKind::Integer},      {"DtReajuste", CellKind::DateTime},
    {"vlIndiceReajuste", CellKind::Decimal},
};

// The hourglass while the sheet is written.
struct Ampulheta {
    // Qt keeps override cursors on a stack, so each set needs one matching restore. Tying the pair
    // to an object's lifetime restores the cursor on the early return and on an exception too.
    Ampulheta() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Ampulheta() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

// Two checks come first, a selected customer and an open list with rows, each ending in a notice.
// The sheet is then built whole in memory and written in one call, so a failure while reading the
// rows leaves no half-written file.
void AbaServicosContrato::cxButton1Click() {
    const QString cliente = janela->lblCodCliente->text().trimmed();
    if (cliente.isEmpty() || cliente == QLatin1String("-1")) {
        janela->MsgAviso(QStringLiteral("Não existe cliente selecionado."),
                         QStringLiteral("Atenção"));
        return;
    }
    data::DataSet* q = qryServicosContratados;
    if (!q->isActive() || q->isEmpty()) {
        janela->MsgAviso(QStringLiteral("Não existem Itens para serem exportados."),
                         QStringLiteral("Atenção"));
        return;
    }
    const QString pasta = QDir::toNativeSeparators(QDir::cleanPath(PastaItensExportados()));
    {
        // This lives in its own block so that the hourglass is gone before the closing question
        // waits for an answer.
        Ampulheta ampulheta;
        try {
            // mkpath also succeeds when the folder already exists, so only a real failure throws.
            // It throws a QString to share the handler below.
            if (!QDir().mkpath(pasta))
                throw QStringLiteral("Não foi possível criar a pasta ") + pasta;
            exporting::TypedSheet planilha;
            planilha.name = QStringLiteral("ItensExportados");
            QList<int> campos;
            for (const auto& [campo, tipo] : kColunas) {
                planilha.columns.append({QString::fromLatin1(campo), tipo});
                // Field positions are looked up once here, not for each row. They are appended in
                // the same order as the columns, which keeps every cell under its own heading.
                campos.append(q->fieldByName(QString::fromLatin1(campo)).index());
            }
            for (int linha = 0; linha < q->rowCount(); ++linha) {
                QVariantList celulas;
                for (int campo : campos)
                    celulas.append(q->valueAt(linha, campo));
                planilha.rows.append(celulas);
            }
            // The file is named after the contract number alone: contract 1234 gives 1234.xlsx,
            // and a later export of it targets the same path.
            exporting::writeTypedXlsx(planilha, QDir(pasta).filePath(QString::number(cdContrato()) +
                                                                     QStringLiteral(".xlsx")));
        } catch (const QString& erro) {
            janela->MsgAviso(QStringLiteral("Erro ao gerar excel. Erro: ") + erro,
                             QStringLiteral("Atenção"));
            // Leaves before the question below, which would otherwise announce a saved file.
            return;
        }
    }
    if (janela->ConfirmaSimNao(QStringLiteral("Arquivo salvo no caminho ") + pasta +
                                   QDir::separator() + QLatin1Char('\r') +
                                   QStringLiteral("Gostaria de ir para a pasta destino?"),
                               QStringLiteral("Confirmar")) == MsgButton::Yes)
        ui::FileOpener::current().open(pasta);
}

}  // namespace kdv::contracts
