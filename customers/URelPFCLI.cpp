/*
 * Lists a customer's natural persons from a stored procedure and either exports them or previews
 * them on paper, after a dialog has fixed the filters. ImprimeRelacaoPF copies the customer and
 * the filters into the report, opens the query, then hands the open dataset to the export or lets
 * Visualiza walk it. The fields must be set before AbreConsulta, and AbreConsulta must run before
 * AntesDeImprimir, which only reads the rows.
 */
#include "customers/URelPFCLI.h"

#include <QHash>
#include <memory>

#include "core/forms/Exportacao.h"
#include "customers/UConsImpPF.h"
#include "platform/base/MessageService.h"
#include "platform/data/DataSet.h"
#include "platform/forms/Forms.h"

TfrmRelPFCli::TfrmRelPFCli(QWidget* owner) : TfrmRelM1(owner) {
    setObjectName(QStringLiteral("frmRelPFCli"));
    qrlTitulo = QStringLiteral("Relação de Pessoa Física por Cliente");
    qrlRodape = QStringLiteral("(URelPFCLI)");
    qryPessoas =
        new kdv::data::DataSet(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"), this);
    qryPessoas->setObjectName(QStringLiteral("qryPessoas"));
    QuickRep1.colunas = {{QStringLiteral("Nome"), 0.30},
                         {QStringLiteral("CPF"), 0.11},
                         {QStringLiteral("Vínculo"), 0.11},
                         {QStringLiteral("Situação"), 0.16},
                         {QStringLiteral("Dt Expiração"), 0.14, Qt::AlignHCenter},
                         {QStringLiteral("PAS Solicitante"), 0.18}};
}

void TfrmRelPFCli::AbreConsulta() {
    qryPessoas->close();
    qryPessoas->setSql(
        QStringLiteral("EXEC TabSpSituacaoPessoaFisicaCliente :cdCli, :strSit, :strVinc"));
    // The parameters are taken from the fields at this moment; a filter changed later has no
    // effect until this method runs again.
    qryPessoas->setParams({{QStringLiteral("cdCli"), CdCliente},
                           {QStringLiteral("strSit"), Situacoes},
                           {QStringLiteral("strVinc"), Vinculos}});
    qryPessoas->open();
}

void TfrmRelPFCli::AntesDeImprimir() {
    QuickRep1.campos = {{QStringLiteral("Cliente:"), NomeCliente}};
    // Lines are appended below, so without this a second preview of the same object would print
    // every person twice.
    QuickRep1.linhas.clear();
    // One hash holds both counts, kept apart by the prefixes V: and S:. Two persons,
    // AGREGADO/INDICADO and TERCEIRO/INDICADO, give S:INDICADO 2, V:AGREGADO 1 and V:TERCEIRO 1.
    QHash<QString, int> total;
    const auto texto = [this](const char* campo) {
        return qryPessoas->fieldByName(QLatin1String(campo)).asString();
    };
    for (qryPessoas->first(); !qryPessoas->eof(); qryPessoas->next()) {
        QuickRep1.linhas.append({texto("dsNome"), texto("nrCGCCPF"), texto("flVinculo"),
                                 texto("flSitPF"), texto("dtExp"), texto("dsPas")});
        // Only the exact texts count: another spelling is listed and counted nowhere.
        ++total[QStringLiteral("V:") + texto("flVinculo")];
        ++total[QStringLiteral("S:") + texto("flSitPF")];
    }
    qryPessoas->first();
    // A key that was not counted yields 0, so its total is still printed. The key is decoded as
    // UTF-8 because of accented texts such as FUNCIONÁRIO.
    const auto linha = [&total](const char* rotulo, const char* chave) {
        return qMakePair(QString::fromUtf8(rotulo),
                         QString::number(total.value(QString::fromUtf8(chave))));
    };
    QuickRep1.resumo = {
        {linha("Total Indicados:", "S:INDICADO"), linha("Total Não Indicados:", "S:NAO INDICADO"),
         linha("Total Expirados:", "S:CADASTRO EXPIRADO"),
         linha("Total Em Pesquisa:", "S:EM PESQUISA"),
         linha("Total Aguardando:", "S:AGUARDANDO PESQUISA")},
        {linha("Total Agregados:", "V:AGREGADO"), linha("Total Funcionários:", "V:FUNCIONÁRIO"),
         linha("Total Terceiros:", "V:TERCEIRO")}};
}

namespace kdv::customers {

void ImprimeRelacaoPF(QWidget* dono, int cdCliente, const QString& nomeCliente) {
    std::unique_ptr<TfrmConsImpPF> opcoes(kdv::forms::Forms::create<TfrmConsImpPF>(dono));
    kdv::ui::ModalRunner::current().run(*opcoes);
    if (!opcoes->Confirmou)
        return;
    std::unique_ptr<TfrmRelPFCli> relatorio(kdv::forms::Forms::create<TfrmRelPFCli>(dono));
    relatorio->CdCliente = cdCliente;
    relatorio->NomeCliente = nomeCliente;
    relatorio->Vinculos = opcoes->Vinculos;
    relatorio->Situacoes = opcoes->Situacoes;
    relatorio->AbreConsulta();
    // The export comes before the test for an empty list, so the warning belongs to the preview
    // path alone.
    if (opcoes->Exportar) {
        kdv::ExportaDataSet(*relatorio->qryPessoas,
                            {{QStringLiteral("dsNome"), QStringLiteral("Nome")},
                             {QStringLiteral("nrCGCCPF"), QStringLiteral("CPF")},
                             {QStringLiteral("flVinculo"), QStringLiteral("Vinculo")},
                             {QStringLiteral("flSitPF"), QStringLiteral("Situação")},
                             {QStringLiteral("dtExp"), QStringLiteral("Data Expiração")},
                             {QStringLiteral("dsPas"), QStringLiteral("PAS Solicitante")}});
    } else if (relatorio->qryPessoas->isEmpty()) {
        kdv::ui::showMessage(kdv::ui::MsgIcon::Warning,
                             QStringLiteral("Impressão de Pessoa Física"),
                             QStringLiteral("Nao foi selecionado nenhuma pessoa"));
    } else {
        relatorio->Visualiza();
    }
}

}  // namespace kdv::customers
