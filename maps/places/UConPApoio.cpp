/*
 * Search window for support points, with two exports. Filling the lists also loads type names and
 * city coordinates into memory, which the grid columns and the radius search then read without
 * further queries. Each search collects the filled criteria into one WHERE text for the grid and
 * one for the register, with a single set of values. Most changes to a criterion close the result,
 * and the opening and closing of QueryCons in turn switch the export buttons. The grid export
 * works on the rows found, while the Autotrac export runs a query of its own for the chosen
 * customer.
 */
#include "maps/places/UConPApoio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "core/forms/Exportacao.h"
#include "core/forms/RegisterCommon.h"
#include "core/lib/UCriterioRaio.h"
#include "core/lib/USQL.h"
#include "core/lib/UTexto.h"
#include "maps/places/CoordenadaEdit.h"
#include "maps/places/Lugares.h"
#include "maps/places/ReferenciasAutotrac.h"
#include "platform/base/MessageService.h"
#include "platform/controls/EditMask.h"
#include "platform/controls/FormHelpers.h"
#include "platform/forms/Forms.h"

using kdv::data::RecordView;
using kdv::maps::OrigemAutotrac;

namespace {

const QString kMascaraCNPJ = QStringLiteral("99.999.999/9999-99;0; ");

QComboBox* novaLista(QWidget* pai, const char* nome) {
    auto* lista = new QComboBox(pai);
    lista->setObjectName(QLatin1String(nome));
    lista->setMaximumWidth(kdv::maps::kLarguraNome);
    return lista;
}

// The situation code travels with the box as a property. MontaCriterios reads it back to name and
// fill the parameter, so a box created with the wrong number would search for another situation.
QCheckBox* novaSituacao(QWidget* pai, const char* nome, const QString& texto, int valor) {
    auto* caixa = new QCheckBox(texto, pai);
    caixa->setObjectName(QLatin1String(nome));
    caixa->setProperty("situacao", valor);
    return caixa;
}

// Grid text for FLSITUACAO. The codes 1 to 4 must agree with those given to the four check boxes
// in the constructor; another value, or none, shows an empty cell.
QString situacaoTexto(int situacao) {
    switch (situacao) {
        case 1:
            return QStringLiteral("AVERIGUAR");
        case 2:
            return QStringLiteral("AVERIGUANDO");
        case 3:
            return QStringLiteral("LIBERADO");
        case 4:
            return QStringLiteral("NÃO LIBERADO");
        default:
            return {};
    }
}

}  // namespace

// Builds the criteria, the signals and the grid columns. The combo boxes stay unfilled here and
// get their items in FormCreate, through carregaListas.
TfrmConPApoio::TfrmConPApoio(QWidget* owner) : TfrmPesqM2(owner) {
    setObjectName(QStringLiteral("frmConPApoio"));
    setWindowTitle(QStringLiteral("Consulta de Ponto de Apoio"));
    lNomeTela->setText(QStringLiteral("Consulta de Ponto de Apoio"));

    auto* grade = new QGridLayout(pnCriterios);
    cbEstado = novaLista(pnCriterios, "cbEstado");
    kdv::maps::poeCampo(grade, 0, "Nome do Estado", cbEstado, 3);
    dfNomeFantasia = kdv::maps::novoEditMaiusculas(pnCriterios, "dfNomeFantasia", 60);
    kdv::maps::poeCampo(grade, 1, "Nome Fantasia", dfNomeFantasia, 3);
    dfCNPJ = new QLineEdit(pnCriterios);
    dfCNPJ->setObjectName(QStringLiteral("dfCNPJ"));
    dfCNPJ->setInputMask(kdv::controls::translateEditMask(kMascaraCNPJ).inputMask);
    dfCNPJ->setMaximumWidth(160);
    kdv::maps::poeCampo(grade, 2, "CNPJ", dfCNPJ, 3);
    cbCidade = novaLista(pnCriterios, "cbCidade");
    kdv::maps::poeCampo(grade, 3, "Nome da Cidade", cbCidade, 1);
    const auto raio = kdv::maps::novoCampoRaio(pnCriterios);
    dfRaio = raio.edit;
    grade->addLayout(raio.linha, 3, 2, 1, 2);
    cbTipo = novaLista(pnCriterios, "cbTipo");
    kdv::maps::poeCampo(grade, 4, "Tipo de Ponto de Apoio", cbTipo, 3);
    // No data set and no column names are given: these two edits hold search criteria, not fields
    // of a record, and MontaCriterios reads them directly.
    const auto par = kdv::maps::novoParCoordenadas(pnCriterios, QString(), nullptr, "", "");
    edLatitude = par.latitude;
    edLongitude = par.longitude;
    grade->addWidget(par.grupo, 5, 0, 1, 2);

    auto* situacao = new QGroupBox(QStringLiteral("Situação"), pnCriterios);
    auto* linhaSituacao = new QHBoxLayout(situacao);
    cbAveriguar = novaSituacao(situacao, "cbAveriguar", QStringLiteral("Averiguar"), 1);
    cbAveriguando = novaSituacao(situacao, "cbAveriguando", QStringLiteral("Averiguando"), 2);
    cbLiberado = novaSituacao(situacao, "cbLiberado", QStringLiteral("Liberado"), 3);
    cbNaoLiberado = novaSituacao(situacao, "cbNaoLiberado", QStringLiteral("Não Liberado"), 4);
    for (QCheckBox* c : {cbAveriguar, cbAveriguando, cbLiberado, cbNaoLiberado})
        linhaSituacao->addWidget(c);
    grade->addWidget(situacao, 5, 2, 1, 2);

    gbAutotrac = new QGroupBox(QStringLiteral(" [ Exportação AUTOTRAC ] "), pnCriterios);
    auto* linhaAutotrac = new QHBoxLayout(gbAutotrac);
    cbCliente = novaLista(gbAutotrac, "cbCliente");
    cbCliente->setMinimumWidth(280);
    btnExpAutotrac = kdv::forms::newButton(gbAutotrac, "btnExpAutotrac",
                                           QStringLiteral("Exp. PApoio Autotrac"), "");
    pbProgresso = new QProgressBar(gbAutotrac);
    pbProgresso->setObjectName(QStringLiteral("pbProgresso"));
    pbProgresso->setValue(0);
    linhaAutotrac->addWidget(new QLabel(QStringLiteral("Cliente"), gbAutotrac));
    linhaAutotrac->addWidget(cbCliente, 1);
    linhaAutotrac->addWidget(btnExpAutotrac);
    linhaAutotrac->addWidget(pbProgresso);
    grade->addWidget(gbAutotrac, 6, 0, 1, 3);
    btnExportarPontos = kdv::forms::newButton(
        pnCriterios, "btnExportarPontos", QStringLiteral("Exportar Pontos"),
        "Exportar dados do grid para arquivo|Exportar dados do grid para arquivo");
    grade->addWidget(btnExportarPontos, 6, 3);
    grade->setColumnStretch(3, 1);

    // A changed criterion makes the result stale; city and state do not.
    const auto criterioMudou = [this] { QueryCons->close(); };
    // The casts give all the items of the braced list one type. Without them the list would mix
    // QLineEdit and CoordenadaEdit pointers and the loop would not compile.
    for (QLineEdit* criterio : {dfNomeFantasia, dfCNPJ, static_cast<QLineEdit*>(edLatitude),
                                static_cast<QLineEdit*>(edLongitude), dfRaio})
        connect(criterio, &QLineEdit::textChanged, this, criterioMudou);
    for (QComboBox* lista : {cbTipo, cbCliente})
        connect(lista, &QComboBox::currentIndexChanged, this, criterioMudou);
    for (QCheckBox* c : {cbAveriguar, cbAveriguando, cbLiberado, cbNaoLiberado})
        connect(c, &QCheckBox::toggled, this, criterioMudou);
    connect(pbPesq, &QPushButton::clicked, this,
            [this] { kdv::controls::FocaControle(dfNomeFantasia); });
    connect(pbLimpa, &QPushButton::clicked, this, [this] { limpa(); });
    // Both signals are needed: opening may bring rows to export, and closing, also when a
    // criterion changes, takes them away.
    for (auto sinal : {&kdv::data::DataSet::afterOpen, &kdv::data::DataSet::afterClose})
        connect(QueryCons, sinal, this, [this] { atualizaExportacao(); });
    using kdv::forms::connectGuarded;
    connectGuarded(btnExportarPontos, this, [this] { btnExportarPontosClick(); });
    connectGuarded(btnExpAutotrac, this, [this] { btnExpAutotracClick(); });

    kdv::maps::colunasDaPesquisa(
        DBGrid1, {{QStringLiteral("DSFANTASIA"), QStringLiteral("Nome Fantasia")},
                  {QStringLiteral("NRCGC"), QStringLiteral("CNPJ")},
                  {QStringLiteral("CDTIPOAPOIO"), QStringLiteral("Tipo de Apoio"),
                   [this](const RecordView& r) {
                       // The name is looked up when the cell is drawn, through this, so the column
                       // follows a refilled tipos_. A code that is not in the table gives an empty
                       // text.
                       return tipos_.value(r.value(QStringLiteral("CDTIPOAPOIO")).toLongLong());
                   }},
                  {QStringLiteral("FLSITUACAO"), QStringLiteral("Situação"),
                   [](const RecordView& r) {
                       return situacaoTexto(r.value(QStringLiteral("FLSITUACAO")).toInt());
                   }},
                  {QStringLiteral("DSNOMECID"), QStringLiteral("Cidade")},
                  {QStringLiteral("DSSIGLAUF"), QStringLiteral("UF")},
                  {QStringLiteral("NRDDD"), QStringLiteral("DDD")},
                  {QStringLiteral("NRFONE1"), QStringLiteral("Telefone (1.o)")},
                  {QStringLiteral("NRFONE2"), QStringLiteral("Telefone (2.o)")},
                  {QStringLiteral("NRFAX"), QStringLiteral("Fax")}});
    // Sets the first state of the buttons; until a search brings rows, both stay disabled.
    atualizaExportacao();
}

void TfrmConPApoio::FormCreate() {
    TfrmPesqM2::FormCreate();
    // Three tables without their join conditions, which MontaCriterios always puts at the head of
    // SQLWhere.
    SQLSelect = QStringLiteral(
        " SELECT PONTOAPOIO.*, DSSIGLAUF, DSNOMECID, NRDDD, ESTADO.CDUF  FROM PONTOAPOIO "
        "(NOLOCK), CIDADE (NOLOCK), ESTADO (NOLOCK) ");
    SQLOrder = QStringLiteral(" ORDER BY DSFANTASIA ");
    SQLOrderRetorno = SQLOrder;
    carregaListas();
}

// Also after "Limpar", which empties the lists with the criteria.
void TfrmConPApoio::carregaListas() {
    using kdv::maps::preencheLista;
    // Both tables are emptied before the refill. Inserting alone would replace known codes but
    // keep those that have since been deleted from the database.
    tipos_.clear();
    coordCidades_.clear();
    preencheLista(cbEstado, QStringLiteral("SELECT DSNOMEUF,CDUF FROM ESTADO ORDER BY DSNOMEUF"),
                  [this](const kdv::data::DataSet& ds) {
                      cbEstado->addItem(ds.fieldByName(QStringLiteral("DSNOMEUF")).asString(),
                                        ds.fieldByName(QStringLiteral("CDUF")).value());
                  });
    preencheLista(
        cbCidade,
        QStringLiteral(
            "SELECT CIDADE.CDCID, CIDADE.DSNOMECID, ESTADO.DSSIGLAUF, CIDADE.VLLAT, "
            "CIDADE.VLLONG FROM CIDADE (NOLOCK), ESTADO (NOLOCK) "
            "WHERE CIDADE.CDUF = ESTADO.CDUF ORDER BY CIDADE.DSNOMECID, ESTADO.DSSIGLAUF"),
        [this](const kdv::data::DataSet& ds) {
            const qint64 codigo = ds.fieldByName(QStringLiteral("CDCID")).asInteger();
            // Kept as x = latitude and y = longitude, the order in which MontaCriterios reads the
            // centre. Swapping them here would move the search area elsewhere.
            coordCidades_.insert(codigo,
                                 QPointF(ds.fieldByName(QStringLiteral("VLLAT")).asFloat(),
                                         ds.fieldByName(QStringLiteral("VLLONG")).asFloat()));
            // The state is part of the text because cities of different states can share a name;
            // the item's data is the city code, which is what the search uses.
            cbCidade->addItem(ds.fieldByName(QStringLiteral("DSNOMECID")).asString() +
                                  QStringLiteral(" - ") +
                                  ds.fieldByName(QStringLiteral("DSSIGLAUF")).asString(),
                              codigo);
        });
    preencheLista(cbTipo,
                  QStringLiteral("SELECT CDTIPOAPOIO, DSTIPOAPOIO FROM TIPOPONTOAPOIO (NOLOCK) "
                                 "ORDER BY DSTIPOAPOIO"),
                  [this](const kdv::data::DataSet& ds) {
                      const qint64 codigo =
                          ds.fieldByName(QStringLiteral("CDTIPOAPOIO")).asInteger();
                      const QString nome = ds.fieldByName(QStringLiteral("DSTIPOAPOIO")).asString();
                      // One reading of the types serves two uses: the names for the grid column
                      // and the items of the criterion.
                      tipos_.insert(codigo, nome);
                      cbTipo->addItem(nome, codigo);
                  });
    // A customer's name is stored in CADASTROPFJ under the same code, hence the join of CDCLI to
    // CDPFJ.
    preencheLista(cbCliente,
                  QStringLiteral("SELECT CLIENTE.CDCLI, CADASTROPFJ.DSNOME FROM CLIENTE (NOLOCK), "
                                 "CADASTROPFJ (NOLOCK) WHERE CLIENTE.CDCLI = CADASTROPFJ.CDPFJ "
                                 "ORDER BY CADASTROPFJ.DSNOME"),
                  [this](const kdv::data::DataSet& ds) {
                      cbCliente->addItem(ds.fieldByName(QStringLiteral("DSNOME")).asString(),
                                         ds.fieldByName(QStringLiteral("CDCLI")).value());
                  });
}

// The digits typed: the mask's literals and blanks are not part of the CNPJ.
QString TfrmConPApoio::cnpjDigitado() const {
    // The field's text keeps the mask's points, slash and dash even when nothing is typed, so
    // testing it for emptiness would not work. With 12345 typed, the result is "12345".
    return kdv::SoDigitos(dfCNPJ->text());
}

// Two lists: the search's own (which also joins the point to its city and state) and the one
// handed back to the register, which reads PONTOAPOIO alone. Both bind the same values.
void TfrmConPApoio::MontaCriterios() {
    kdv::Criterios proprios;
    kdv::Criterios retorno;
    proprios.linhas << QStringLiteral("PONTOAPOIO.CDCID = CIDADE.CDCID")
                    << QStringLiteral("CIDADE.CDUF = ESTADO.CDUF")
                    << QStringLiteral("PONTOAPOIO.FLATIVO = 1");
    retorno.linhas << QStringLiteral("PONTOAPOIO.FLATIVO = 1");
    kdv::db::Params valores;
    // For conditions on columns of PONTOAPOIO, which is read by both queries. Conditions that need
    // CIDADE or ESTADO cannot go through here, since the register's query does not have those
    // tables.
    const auto ambas = [&](const QString& linha) {
        proprios.linhas << linha;
        retorno.linhas << linha;
    };

    if (const QVariant estado = cbEstado->currentData(); !estado.isNull()) {
        proprios.linhas << QStringLiteral("CIDADE.CDUF = :CDUF");
        valores.set(QStringLiteral("CDUF"), estado);
    }
    if (!dfNomeFantasia->text().isEmpty()) {
        ambas(QStringLiteral("DSFANTASIA LIKE :DSFANTASIA"));
        valores.set(QStringLiteral("DSFANTASIA"), dfNomeFantasia->text() + QLatin1Char('%'));
    }
    if (const QString cnpj = cnpjDigitado(); !cnpj.isEmpty()) {
        ambas(QStringLiteral("NRCGC LIKE :NRCGC"));
        valores.set(QStringLiteral("NRCGC"), cnpj + QLatin1Char('%'));
    }
    // Turns a centre and a distance in metres into conditions on the point's coordinates. The
    // helper fills a separate Criterios, whose lines are then copied to both lists and whose named
    // values join the common set.
    const auto caixa = [&](double latitude, double longitude, double metros) {
        kdv::Criterios box;
        kdv::CriterioRetanguloRaio(box, QStringLiteral("PONTOAPOIO.VLLAT"),
                                   QStringLiteral("PONTOAPOIO.VLLONG"), latitude, longitude,
                                   metros);
        for (const QString& linha : box.linhas)
            ambas(linha);
        for (const auto& [nome, valor] : box.valores.named())
            valores.set(nome, valor);
    };
    if (const QVariant cidade = cbCidade->currentData(); !cidade.isNull()) {
        // With a radius, the city only supplies the centre: the area replaces the test on CDCID,
        // so points registered in neighbouring cities are found too. Without a radius, only points
        // of that very city match.
        if (!dfRaio->text().trimmed().isEmpty()) {
            const QPointF centro = coordCidades_.value(cidade.toLongLong());
            caixa(centro.x(), centro.y(), kdv::maps::metrosDoRaio(dfRaio));
        } else {
            // CDCID exists in PONTOAPOIO and in CIDADE, so the grid's query needs the table name
            // to avoid an ambiguous column. The register's query reads one table and can do
            // without it.
            proprios.linhas << QStringLiteral("PONTOAPOIO.CDCID = :CDCID");
            retorno.linhas << QStringLiteral("CDCID = :CDCID");
            valores.set(QStringLiteral("CDCID"), cidade);
        }
    }
    if (const QVariant tipo = cbTipo->currentData(); !tipo.isNull()) {
        ambas(QStringLiteral("CDTIPOAPOIO = :CDTIPOAPOIO"));
        valores.set(QStringLiteral("CDTIPOAPOIO"), tipo);
    }
    // Typed coordinates count only as a pair; with just one of them filled, it is ignored and the
    // search goes on without it.
    if (!edLatitude->vazio() && !edLongitude->vazio()) {
        // A refused coordinate ends the search with Abort. The SQL texts and values are assigned
        // only at the end of the method, so those of the previous search remain whole.
        if (!edLatitude->confirma() || !edLongitude->confirma())
            throw kdv::data::Abort();
        caixa(edLatitude->graus(), edLongitude->graus(), kdv::maps::metrosDoRaio(dfRaio));
    }
    QStringList marcadas;
    for (QCheckBox* c : {cbAveriguar, cbAveriguando, cbLiberado, cbNaoLiberado})
        if (c->isChecked()) {
            // One parameter per ticked box, named after its code. With Averiguar and Liberado
            // ticked, the condition becomes FLSITUACAO IN (:FLSITUACAO1, :FLSITUACAO3).
            const QString nome =
                QStringLiteral("FLSITUACAO%1").arg(c->property("situacao").toInt());
            marcadas << QLatin1Char(':') + nome;
            valores.set(nome, c->property("situacao"));
        }
    // With no box ticked the condition is left out, which means points of every situation; an
    // empty IN list would be invalid SQL.
    if (!marcadas.isEmpty())
        ambas(QStringLiteral("FLSITUACAO IN (%1)").arg(marcadas.join(QStringLiteral(", "))));

    // The two texts and the values are replaced together, as every parameter named in either text
    // must have its value in the common set.
    SQLWhere = kdv::maps::textoCriterios(proprios);
    SQLWhereRetorno = kdv::maps::textoCriterios(retorno);
    ValoresCriterios = valores;
}

void TfrmConPApoio::RetornaSelecao() {
    DevolveChave(QStringLiteral("CDAPOIO"));
}

// The base has emptied the criteria, the lists with them.
void TfrmConPApoio::limpa() {
    carregaListas();
    // Clears what the last Autotrac export left on the bar.
    pbProgresso->setValue(0);
}

void TfrmConPApoio::atualizaExportacao() {
    // Whether there are rows is asked only of an open query; a closed one counts as having none.
    const bool linhas = QueryCons->isActive() && !QueryCons->isEmpty();
    btnExportarPontos->setEnabled(linhas);
    btnExpAutotrac->setEnabled(linhas);
}

void TfrmConPApoio::btnExportarPontosClick() {
    kdv::ExportaGrade(*DBGrid1);
}

void TfrmConPApoio::btnExpAutotracClick() {
    // The list's first item carries no code, so a null value here means that no customer was
    // chosen.
    const QVariant cliente = cbCliente->currentData();
    if (cliente.isNull()) {
        kdv::ui::showMessage(kdv::ui::MsgIcon::Warning, QStringLiteral("Atenção!"),
                             QStringLiteral("Escolha um cliente antes de exportar os pontos de "
                                            "apoio."));
        kdv::controls::FocaControle(cbCliente);
        return;
    }
    // A local data set, separate from QueryCons, so the grid keeps its rows and its position
    // during the export. It goes away when the method ends.
    kdv::data::DataSet pontos(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
    pontos.setSql(kdv::maps::sqlPontosRotasCliente());
    pontos.params().set(QStringLiteral("CDCLI"), cliente);
    pontos.open();
    pbProgresso->setRange(0, pontos.recordCount());
    pbProgresso->setValue(0);
    QList<kdv::maps::PontoAutotrac> lista;
    for (pontos.first(); !pontos.eof(); pontos.next()) {
        // The rows are converted to plain entries first, and the files are built from the whole
        // list after the loop. The bar advances by the size of the list, one step per point.
        lista << kdv::maps::pontoAutotrac(pontos, OrigemAutotrac::Pesquisa);
        pbProgresso->setValue(int(lista.size()));
    }
    // Only a list with exactly one point gets a proposed name made from a trade name; otherwise
    // the proposal is a text asking the user to type one.
    const QString proposto =
        lista.size() == 1 ? kdv::maps::nomeArquivoAutotrac(
                                QueryCons->fieldByName(QStringLiteral("DSFANTASIA")).asString(),
                                OrigemAutotrac::Pesquisa)
                          : QStringLiteral("INFORME O NOME DO ARQUIVO");
    kdv::maps::salvaArquivosAutotrac(
        kdv::maps::montaArquivosAutotrac(lista, OrigemAutotrac::Pesquisa), proposto);
}
