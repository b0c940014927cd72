/*
 * Builds a search window on top of TfrmPesqM2. The constructor lays out the criteria and the
 * grid's columns; FormCreate then sets the SQL pieces and fills the type list. MontaCriterios
 * turns what was typed into WHERE text plus bound values, which the base's search fields receive.
 * The type names sit in tipos_, written when the list is filled and read by the grid to show a
 * name in place of a code. Changing a criterion closes QueryCons.
 */
#include "maps/places/UConPRef.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/lib/UCoordenadas.h"
#include "core/lib/UCriterioRaio.h"
#include "maps/places/CoordenadaEdit.h"
#include "maps/places/Lugares.h"
#include "platform/controls/FormHelpers.h"

using kdv::data::RecordView;

TfrmConPRef::TfrmConPRef(QWidget* owner) : TfrmPesqM2(owner) {
    setObjectName(QStringLiteral("frmConPRef"));
    setWindowTitle(QStringLiteral("Consulta de Pontos de Referências"));
    lNomeTela->setText(QStringLiteral("Consulta de Pontos de Referências"));

    auto* grade = new QGridLayout(pnCriterios);
    dfDescricao = kdv::maps::novoEditMaiusculas(pnCriterios, "dfDescricao", 60);
    kdv::maps::poeCampo(grade, 0, "Descrição", dfDescricao, 3);
    cbTipo = new QComboBox(pnCriterios);
    cbTipo->setObjectName(QStringLiteral("cbTipo"));
    cbTipo->setMaximumWidth(kdv::maps::kLarguraNome);
    kdv::maps::poeCampo(grade, 1, "Tipo de Ponto", cbTipo, 3);
    const auto par = kdv::maps::novoParCoordenadas(pnCriterios, QString(), nullptr, "", "");
    edLatitude = par.latitude;
    edLongitude = par.longitude;
    grade->addWidget(par.grupo, 2, 0, 1, 2);
    const auto raio = kdv::maps::novoCampoRaio(pnCriterios);
    dfRaio = raio.edit;
    grade->addLayout(raio.linha, 2, 2);
    grade->setColumnStretch(3, 1);

    // A changed criterion makes the result stale.
    const auto criterioMudou = [this] { QueryCons->close(); };
    // The casts give the braced list one element type; without them the compiler could not deduce
    // it, the coordinate edits being of a derived class.
    for (QLineEdit* criterio : {dfDescricao, static_cast<QLineEdit*>(edLatitude),
                                static_cast<QLineEdit*>(edLongitude), dfRaio})
        connect(criterio, &QLineEdit::textChanged, this, criterioMudou);
    connect(cbTipo, &QComboBox::currentIndexChanged, this, criterioMudou);
    // Only a search that ran: one stopped by a refused coordinate leaves the focus on it (moving
    // away would check the field again and repeat its message).
    connect(pbPesq, &QPushButton::clicked, this, [this] {
        if (QueryCons->isActive())
            kdv::controls::FocaControle(dfDescricao);
    });
    // "Limpar" empties the type list with the criteria.
    connect(pbLimpa, &QPushButton::clicked, this, [this] { carregaTipos(); });

    // Makes the formatter of a degrees column: it reads the named field as a double, a null giving
    // 0, and passes it to the axis's text function. The lambda keeps the bare pointer, so campo
    // has to outlive the grid, as a literal does.
    const auto grau = [](const char* campo, QString (*texto)(double)) {
        return [campo, texto](const RecordView& r) {
            return texto(r.value(QLatin1String(campo)).toDouble());
        };
    };
    kdv::maps::colunasDaPesquisa(
        DBGrid1, {{QStringLiteral("DSNOME"), QStringLiteral("Descrição")},
                  {QStringLiteral("CDTIPOREF"), QStringLiteral("Tipo de Ponto"),
                   [this](const RecordView& r) {
                       // A code missing from tipos_ shows as an empty text.
                       return tipos_.value(r.value(QStringLiteral("CDTIPOREF")).toLongLong());
                   }},
                  {QStringLiteral("VLLAT"), QStringLiteral("Latitude"),
                   grau("VLLAT", kdv::GrausParaLatitude)},
                  {QStringLiteral("VLLONG"), QStringLiteral("Longitude"),
                   grau("VLLONG", kdv::GrausParaLongitude)}});
}

void TfrmConPRef::FormCreate() {
    TfrmPesqM2::FormCreate();
    SQLSelect = QStringLiteral("SELECT * FROM PONTOREF ");
    SQLOrder = QStringLiteral(" ORDER BY DSNOME ");
    SQLOrderRetorno = SQLOrder;
    carregaTipos();
}

void TfrmConPRef::carregaTipos() {
    // Emptied before the refill, so that a type no longer read does not keep its old name; the
    // callback then feeds the hash and the combo from the same row.
    tipos_.clear();
    kdv::maps::preencheLista(
        cbTipo, kdv::maps::kSqlTiposPontoRef, [this](const kdv::data::DataSet& tipos) {
            const qint64 codigo = tipos.fieldByName(QStringLiteral("CDTIPOREF")).asInteger();
            const QString nome = tipos.fieldByName(QStringLiteral("DSTIPOREF")).asString();
            tipos_.insert(codigo, nome);
            cbTipo->addItem(nome, codigo);
        });
}

// The register reads the rows the search showed: both get the same conditions and values.
void TfrmConPRef::MontaCriterios() {
    kdv::Criterios criterios;
    if (!dfDescricao->text().isEmpty()) {
        criterios.linhas << QStringLiteral("DSNOME LIKE :DSNOME");
        // The match is on the beginning: "POSTO" is bound as "POSTO%" and finds "POSTO CENTRAL"
        // but not "AUTO POSTO".
        criterios.valores.set(QStringLiteral("DSNOME"), dfDescricao->text() + QLatin1Char('%'));
    }
    // An item without data, such as the one for any type, adds no condition.
    if (const QVariant tipo = cbTipo->currentData(); !tipo.isNull()) {
        criterios.linhas << QStringLiteral("CDTIPOREF = :CDTIPOREF");
        criterios.valores.set(QStringLiteral("CDTIPOREF"), tipo);
    }
    if (!edLatitude->vazio() && !edLongitude->vazio()) {
        // The area counts only with both coordinates filled. A refused latitude stops the search
        // before the longitude is checked.
        if (!edLatitude->confirma() || !edLongitude->confirma())
            throw kdv::data::Abort();
        kdv::CriterioRetanguloRaio(criterios, QStringLiteral("VLLAT"), QStringLiteral("VLLONG"),
                                   edLatitude->graus(), edLongitude->graus(),
                                   kdv::maps::metrosDoRaio(dfRaio));
    }
    // Text and values are stored together, since the placeholders in the text are found by name
    // among the values.
    SQLWhere = SQLWhereRetorno = kdv::maps::textoCriterios(criterios);
    ValoresCriterios = criterios.valores;
}

void TfrmConPRef::RetornaSelecao() {
    DevolveChave(QStringLiteral("CDREF"));
}
