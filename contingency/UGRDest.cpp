/*
 * Asks for a country and, if wanted, a state and a city, and hands the keys back through cdpais,
 * cduf and cdCid. Three chained queries feed the combos: afterScroll on the countries reads the
 * states, and afterScroll on the states reads the cities. Separately, a changed key in a combo
 * clears the choices below it. The constructor opens no query, so Inicializa has to run before the
 * lists hold anything, and Confirmou tells the caller whether the keys count.
 */
#include "contingency/UGRDest.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/lib/USQL.h"
#include "platform/base/MessageService.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/FormHelpers.h"
#include "platform/data/DataSet.h"

using kdv::controls::DBLookupComboBox;
using kdv::data::DataSet;

namespace {

// dono is the Qt parent and deletes the data set; its SQL comes later, from Inicializa or the read
// methods.
DataSet* lista(QObject* dono, const char* nome) {
    auto* q = new DataSet(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"), dono);
    q->setObjectName(QLatin1String(nome));
    return q;
}

// chave is the column whose value keyValue() returns and texto the one displayed; both must occur
// in the query q is given later.
DBLookupComboBox* combo(QWidget* dono, const char* nome, DataSet* q, const char* chave,
                        const char* texto) {
    auto* c = new DBLookupComboBox(dono);
    c->setObjectName(QLatin1String(nome));
    c->setListSource(q, QLatin1String(chave), QLatin1String(texto));
    c->setMinimumWidth(260);
    return c;
}

void aviso(const QString& texto) {
    kdv::ui::showMessage(kdv::ui::MsgIcon::Warning, QStringLiteral("Aviso"), texto);
}

}  // namespace

TfrmGRDest::TfrmGRDest(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmGRDest"));
    setWindowTitle(QStringLiteral("Gerenciamento de Risco para os Destinos"));
    qryPais = lista(this, "qryPais");
    qryEstado = lista(this, "qryEstado");
    qryCidade = lista(this, "qryCidade");

    auto* layout = new QVBoxLayout(this);
    lblTitulo = new QLabel(QStringLiteral("Destino das Viagens"), this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    layout->addWidget(lblTitulo);
    auto* campos = new QFormLayout;
    cmbPais = combo(this, "cmbPais", qryPais, "cdpais", "dsnomepais");
    cmbEstado = combo(this, "cmbEstado", qryEstado, "cduf", "dsnomeuf");
    cmbCidade = combo(this, "cmbCidade", qryCidade, "cdCid", "dsnomecid");
    campos->addRow(QStringLiteral("Pais"), cmbPais);
    campos->addRow(QStringLiteral("Estado"), cmbEstado);
    campos->addRow(QStringLiteral("Cidade"), cmbCidade);
    layout->addLayout(campos);
    auto* botoes = new QHBoxLayout;
    btnConfirma = new QPushButton(QStringLiteral("C&onfirma"), this);
    btnConfirma->setObjectName(QStringLiteral("btnConfirma"));
    btnCancela = new QPushButton(QStringLiteral("&Cancela"), this);
    btnCancela->setObjectName(QStringLiteral("btnCancela"));
    botoes->addStretch();
    botoes->addWidget(btnConfirma);
    botoes->addWidget(btnCancela);
    layout->addLayout(botoes);

    // Each list follows the current row of the one above it; a new country or state empties
    // the choices below it.
    connect(qryPais, &DataSet::afterScroll, this, [this] { leEstados(); });
    connect(qryEstado, &DataSet::afterScroll, this, [this] { leCidades(); });
    // Without this, a state or city could stay chosen under a country it does not belong to.
    connect(cmbPais, &DBLookupComboBox::keyValueChanged, this, [this] {
        cmbEstado->setKeyValue({});
        cmbCidade->setKeyValue({});
    });
    connect(cmbEstado, &DBLookupComboBox::keyValueChanged, this,
            [this] { cmbCidade->setKeyValue({}); });
    connect(btnConfirma, &QPushButton::clicked, this, [this] { btnConfirmaClick(); });
    connect(btnCancela, &QPushButton::clicked, this, [this] { btnCancelaClick(); });
}

void TfrmGRDest::Inicializa() {
    Confirmou = false;
    kdv::SelectSQL(*qryPais, QStringLiteral("SELECT cdpais, dsnomepais FROM pais (NOLOCK) ORDER "
                                            "BY dsnomepais"));
    // Called directly as well, so the lower lists are brought in line even when the countries
    // cannot be read or there are none.
    leEstados();
}

// Without a current country the parameter is null. In SQL cdpais = NULL holds for no row, so the
// state list comes out empty.
void TfrmGRDest::leEstados() {
    const QVariant pais = qryPais->isActive() && !qryPais->isEmpty()
                              ? qryPais->fieldByName(QStringLiteral("cdpais")).value()
                              : QVariant();
    kdv::SelectSQL(
        *qryEstado,
        QStringLiteral("SELECT cduf, cdpais, dsnomeuf, dsSiglaUF FROM estado (NOLOCK) WHERE "
                       "cdpais = :CDPAIS ORDER BY dsnomeuf"),
        kdv::db::Params{{QStringLiteral("CDPAIS"), pais}});
    leCidades();
}

void TfrmGRDest::leCidades() {
    const QVariant uf = qryEstado->isActive() && !qryEstado->isEmpty()
                            ? qryEstado->fieldByName(QStringLiteral("cduf")).value()
                            : QVariant();
    // A null state finds no cities, by the same rule as in leEstados. Cities with
    // FLDESATIVARCIDADE at 0 or NULL are offered.
    kdv::SelectSQL(*qryCidade,
                   QStringLiteral("SELECT cdCid, CDUF, dsnomecid FROM CIDADE (NOLOCK) WHERE "
                                  "CDUF = :CDUF AND (FLDESATIVARCIDADE = 0 OR FLDESATIVARCIDADE "
                                  "IS NULL) ORDER BY DSNOMECID"),
                   kdv::db::Params{{QStringLiteral("CDUF"), uf}});
}

QVariant TfrmGRDest::cdpais() const {
    return cmbPais->keyValue();
}

QVariant TfrmGRDest::cduf() const {
    return cmbEstado->keyValue();
}

QVariant TfrmGRDest::cdCid() const {
    return cmbCidade->keyValue();
}

void TfrmGRDest::btnConfirmaClick() {
    if (cmbPais->keyValue().isNull()) {
        aviso(QStringLiteral("Pais não foi selecionado"));
        kdv::controls::FocaControle(cmbPais);
        return;
    }
    // A country alone will do, and so will a country with a state; a city without its state is
    // turned down and the dialog stays open.
    if (cmbEstado->keyValue().isNull() && !cmbCidade->keyValue().isNull()) {
        aviso(QStringLiteral("Estado/Provincia não foi selecionado"));
        kdv::controls::FocaControle(cmbEstado);
        return;
    }
    Confirmou = true;
    accept();
}

// Escape reaches QDialog::reject() without passing here; Confirmou is then still false from
// Inicializa.
void TfrmGRDest::btnCancelaClick() {
    Confirmou = false;
    reject();
}
