/*
 * Forms the common body of the trip-cycle windows: a grid of trips above read-only fields that
 * show the current row. abreLista runs the caller's statement into QueryViag, and mostraLinha
 * copies the row into the fields, both after opening and on each scroll. The fields read columns
 * by name, so the statement must return them, with the calculated ones coming from
 * kColunasCalculadas. Dates pass to and from text through the two functions at the end, which
 * share one format.
 */
#include "trips/CicloViagem.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/forms/RegisterCommon.h"
#include "core/lib/USQL.h"
#include "platform/controls/DBGrid.h"
#include "platform/data/DataSet.h"

namespace kdv::trips {

// Each subselect refers to v, so the statement that includes this text must give the trip table
// that alias. A missing route, driver or city gives NULL rather than losing the trip, as an inner
// join would. TOP 1 holds the driver subselect to one value, which SQL Server requires when
// several records share a document number.
const QString CicloViagem::kColunasCalculadas = QStringLiteral(
    "(SELECT r.dsRota FROM rota r WHERE r.cdRota = v.cdRota) AS dsRotaCalc, (SELECT TOP 1 "
    "p.dsNome FROM CADASTROPFJ p WHERE p.NRCGCCPF = v.nrCPFMot1) AS dsNomeMotCalc, (SELECT "
    "CONCAT(c.DSNOMECID, '/', e.dsNomeUF) FROM CIDADE c INNER JOIN estado e ON e.cdUF = c.CDUF "
    "WHERE c.cdCid = v.cdCidOrig) AS dsCidOrigCalc, (SELECT CONCAT(c.DSNOMECID, '/', e.dsNomeUF) "
    "FROM CIDADE c INNER JOIN estado e ON e.cdUF = c.CDUF WHERE c.cdCid = v.CdCidDest) AS "
    "dsCidDestCalc");

namespace {

QLineEdit* campo(QWidget* pai, const char* nome) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setReadOnly(true);
    return e;
}

}  // namespace

CicloViagem::CicloViagem(QWidget* owner, const QString& objeto, const QString& titulo,
                         const QString& cabecalho, bool comInicioReal, const QString& tituloLista)
    : TfrmBase(owner) {
    setObjectName(objeto);
    setWindowTitle(titulo);
    // no border icons: the window closes through its two buttons (Esc is "&Cancela")
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setPosition(Position::ScreenCenter);
    resize(720, 560);

    QWidget* area = client();
    lblCabecalho = new QLabel(cabecalho, area);
    lblCabecalho->setObjectName(QStringLiteral("lblCabecalho"));
    QFont negrito = lblCabecalho->font();
    negrito.setBold(true);
    negrito.setPointSizeF(negrito.pointSizeF() * 1.3);
    lblCabecalho->setFont(negrito);

    // Owned by the window through its Qt parent, so the destructor has nothing to release.
    QueryViag =
        new kdv::data::DataSet(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"), this);
    QueryViag->setObjectName(QStringLiteral("QueryViag"));
    grViag = new kdv::controls::DBGrid(area);
    grViag->setObjectName(QStringLiteral("grViag"));
    grViag->setDataSet(QueryViag);
    grViag->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grViag->setSelectionBehavior(QAbstractItemView::SelectRows);
    grViag->horizontalHeader()->setStretchLastSection(true);

    dfPlaca = campo(area, "dfPlaca");
    dfCarreta = campo(area, "dfCarreta");
    dfCpfMot = campo(area, "dfCpfMot");
    dfNomeMot = campo(area, "dfNomeMot");
    dfCidOrig = campo(area, "dfCidOrig");
    dfCidDest = campo(area, "dfCidDest");
    dfRota = campo(area, "dfRota");
    dfDtPrevIni = campo(area, "dfDtPrevIni");
    dfDtPrevFim = campo(area, "dfDtPrevFim");
    // Null when the window does not show the real start; later uses test the pointer.
    dfDtIni = comInicioReal ? campo(area, "dfDtIni") : nullptr;

    formulario_ = new QFormLayout;
    auto* veiculo = new QHBoxLayout;
    veiculo->addWidget(dfPlaca);
    veiculo->addWidget(new QLabel(QStringLiteral("Carreta:"), area));
    veiculo->addWidget(dfCarreta);
    formulario_->addRow(QStringLiteral("Veículo:"), veiculo);
    auto* motorista = new QHBoxLayout;
    motorista->addWidget(dfCpfMot);
    motorista->addWidget(dfNomeMot, 2);
    formulario_->addRow(QStringLiteral("Motorista:"), motorista);
    formulario_->addRow(QStringLiteral("Origem:"), dfCidOrig);
    formulario_->addRow(QStringLiteral("Destino:"), dfCidDest);
    formulario_->addRow(QStringLiteral("Rota:"), dfRota);
    auto* previsao = new QHBoxLayout;
    previsao->addWidget(dfDtPrevIni);
    previsao->addWidget(new QLabel(QStringLiteral("Prev. Fim:"), area));
    previsao->addWidget(dfDtPrevFim);
    formulario_->addRow(QStringLiteral("Prev. Início:"), previsao);
    if (dfDtIni)
        formulario_->addRow(QStringLiteral("Início:"), dfDtIni);

    pbConfirma = kdv::forms::newButton(area, "pbConfirma", QStringLiteral("C&onfirma"),
                                       "Confirma|Confirma a operação");
    pbCancela = kdv::forms::newButton(area, "pbCancela", QStringLiteral("&Cancela"),
                                      "Cancela|Retorna sem efetuar a operação");
    setCancelButton(pbCancela);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(pbConfirma);
    botoes->addWidget(pbCancela);

    auto* layout = new QVBoxLayout(area);
    layout->addWidget(lblCabecalho);
    if (!tituloLista.isEmpty())
        layout->addWidget(new QLabel(tituloLista, area));
    layout->addWidget(grViag, 1);
    layout->addLayout(formulario_);
    layout->addLayout(botoes);

    kdv::forms::connectGuarded(pbConfirma, this, [this] { pbConfirmaClick(); });
    kdv::forms::connectGuarded(pbCancela, this, [this] { pbCancelaClick(); });
    connect(QueryViag, &kdv::data::DataSet::afterScroll, this, &CicloViagem::mostraLinha);
}

CicloViagem::~CicloViagem() = default;

void CicloViagem::pbCancelaClick() {
    // Cleared before the window closes, so a cancelled run does not leave the changed flag set.
    FlAlterou = false;
    reject();
}

bool CicloViagem::abreLista(const QString& sql, const db::Params& params) {
    const bool aberta = kdv::SelectSQL(*QueryViag, sql, params);
    // Called even when the statement failed or found nothing, so that fields filled from an
    // earlier list are blanked.
    mostraLinha();
    return aberta;
}

// A query that is not open counts as empty, which lets valor() be called before abreLista.
bool CicloViagem::listaVazia() const {
    return !QueryViag->isActive() || QueryViag->isEmpty();
}

// Adds an editable row below those the constructor placed. The mask names no blank character, so
// unfilled places are spaces, and leDataHora rejects a partly typed text.
QLineEdit* CicloViagem::campoDataHora(const char* nome, const QString& rotulo) {
    auto* e = new QLineEdit(client());
    e->setObjectName(QLatin1String(nome));
    e->setInputMask(QStringLiteral("99/99/9999 99:99:99"));
    formulario_->addRow(rotulo, e);
    return e;
}

// fieldByName is reached only when there is a row to read; otherwise the result is a null variant.
QVariant CicloViagem::valor(const char* campo) const {
    if (listaVazia())
        return {};
    return QueryViag->fieldByName(QLatin1String(campo)).value();
}

// A null variant converts to an invalid QDateTime, which textoDataHora shows as empty text.
QDateTime CicloViagem::dataHora(const char* campo) const {
    return valor(campo).toDateTime();
}

// With an empty list the fields are emptied, because valor() then gives null whatever the column.
void CicloViagem::mostraLinha() {
    const auto texto = [this](const char* campo) {
        const QVariant v = valor(campo);
        return v.isNull() ? QString() : v.toString().trimmed();
    };
    dfPlaca->setText(texto("nrPlacaCavalo"));
    dfCarreta->setText(texto("nrPlacaCarreta"));
    dfCpfMot->setText(texto("nrCPFMot1"));
    dfNomeMot->setText(texto("dsNomeMotCalc"));
    dfCidOrig->setText(texto("dsCidOrigCalc"));
    dfCidDest->setText(texto("dsCidDestCalc"));
    dfRota->setText(texto("dsRotaCalc"));
    dfDtPrevIni->setText(textoDataHora(dataHora("dtPrevIni")));
    dfDtPrevFim->setText(textoDataHora(dataHora("dtPrevFim")));
    if (dfDtIni)
        dfDtIni->setText(textoDataHora(dataHora("dtIni")));
}

// The whole text must fit the format and be a real date: "31/02/2024 10:00:00" and a half-filled
// mask both give a null QDateTime, so one validity test is enough for callers.
QDateTime leDataHora(const QString& texto) {
    const QDateTime dt =
        QDateTime::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    return dt.isValid() ? dt : QDateTime();
}

// The inverse of leDataHora down to the second; milliseconds are lost.
QString textoDataHora(const QDateTime& dt) {
    return dt.isValid() ? dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : QString();
}

}  // namespace kdv::trips
