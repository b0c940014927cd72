/*
 * Searches targets with a fixed SELECT and a WHERE built from up to four "starts with" conditions.
 * FormCreate sets the statement and fills the choice lists, pbPesqClick refuses a search with no
 * criterion before handing over to the base class, and MontaCriterios leaves the condition text
 * and its bound values in members inherited from that base. RetornaSelecao stores the key of the
 * current row and then calls the owner by method name, so the owner finds the key already in
 * place.
 */
#include "maps/targets/UConAlvo.h"

#include <QColor>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QSignalBlocker>

#include "core/lib/USQL.h"

#include "maps/places/Lugares.h"
#include "platform/base/MessageService.h"
#include "platform/controls/FormHelpers.h"

namespace {

QComboBox* novaLista(QWidget* pai, const char* nome) {
    auto* lista = new QComboBox(pai);
    lista->setObjectName(QLatin1String(nome));
    lista->setMaximumWidth(kdv::maps::kLarguraNome);
    return lista;
}

// A criterion "field starts with the text", its value bound.
void prefixo(kdv::Criterios& c, const QString& campo, const QString& parametro,
             const QString& texto) {
    // An empty field adds neither a condition nor a value, so a criterion left blank does not
    // narrow the search.
    if (texto.isEmpty())
        return;
    // For the field ALVO.DSNOMEALVO and the text POSTO this adds "ALVO.DSNOMEALVO LIKE
    // :DSNOMEALVO" and binds "POSTO%". The parameter name must be the same in both lines, and
    // different for each criterion, or one value would replace another.
    c.linhas << campo + QStringLiteral(" LIKE :") + parametro;
    c.valores.set(parametro, texto + QLatin1Char('%'));
}

}  // namespace

TfrmConAlvo::TfrmConAlvo(QWidget* owner) : TfrmPesqM2(owner) {
    setObjectName(QStringLiteral("frmConAlvo"));
    setWindowTitle(QStringLiteral("Consulta de Usuário"));
    lNomeTela->setText(QStringLiteral("Consulta Alvos"));

    auto* grade = new QGridLayout(pnCriterios);
    dfNomeAlvo = kdv::maps::novoEditMaiusculas(pnCriterios, "dfNomeAlvo", 40);
    kdv::maps::poeCampo(grade, 0, "Nome do Alvo", dfNomeAlvo, 1);
    cbTipoAlvo = novaLista(pnCriterios, "cbTipoAlvo");
    kdv::maps::poeCampo(grade, 1, "Tipo de Alvo", cbTipoAlvo, 1);
    cbCidade = novaLista(pnCriterios, "cbCidade");
    kdv::maps::poeCampo(grade, 2, "Cidade", cbCidade, 1);
    cbEstado = novaLista(pnCriterios, "cbEstado");
    kdv::maps::poeCampo(grade, 3, "Estado", cbEstado, 1);
    grade->setColumnStretch(2, 1);

    // Rows found with the former name would no longer match what is typed, so the result is closed
    // at the first change and pbPesq becomes the default button again.
    connect(dfNomeAlvo, &QLineEdit::textChanged, this, [this] {
        QueryCons->close();
        setDefaultButton(pbPesq);
    });
    connect(pbLimpa, &QPushButton::clicked, this, [this] { carregaListas(); });

    // A null FLPOLIGONO converts to 0 and is drawn in red, in step with the ISNULL in the SELECT
    // that labels the same row "Circular".
    const auto formato = [](const kdv::data::RecordView& r) {
        return r.value(QStringLiteral("FLPOLIGONO")).toInt() == 1 ? QColor(Qt::blue)
                                                                  : QColor(Qt::red);
    };
    // DSFLPOLIGONO, VLLATCENTROF and VLLONGCENTROF are not table columns but aliases made by the
    // SELECT in FormCreate; renaming one there means renaming it here too.
    kdv::maps::colunasDaPesquisa(
        DBGrid1, {{QStringLiteral("DSNOMEALVO"), QStringLiteral("Nome do Alvo")},
                  {QStringLiteral("DSTPALVO"), QStringLiteral("Tipo de Alvo")},
                  {QStringLiteral("DSFLPOLIGONO"), QStringLiteral("Formato"), {}, formato},
                  {QStringLiteral("DSNOMECID"), QStringLiteral("Cidade")},
                  {QStringLiteral("DSSIGLAUF"), QStringLiteral("Estado")},
                  {QStringLiteral("VLLATCENTROF"), QStringLiteral("Latitude")},
                  {QStringLiteral("VLLONGCENTROF"), QStringLiteral("Longitude")}});
}

void TfrmConAlvo::FormCreate() {
    TfrmPesqM2::FormCreate();
    // The LEFT JOINs keep targets that have no type or no city. The state is reached through the
    // city, so a target without a city has no state either. A centre coordinate of 0 is shown as
    // empty text instead of being converted.
    SQLSelect = QStringLiteral(
        "SELECT ALVO.CDALVO, ALVO.DSNOMEALVO, ALVO.VLLATCENTRO, ALVO.VLLONGCENTRO, ALVO.VLRAIO, "
        "ALVO.VLLATIE, ALVO.VLLONGIE, ALVO.VLLATSD, ALVO.VLLONGSD, ALVO.DTINCL, ALVO.DTALTER, "
        "ALVO.CDPFJ, ALVO.CDAPOIO, ALVO.CDREF, ALVO.CDCID, ALVO.CDTPALVO, ALVO.CDOP, "
        "ALVO.FLTPALVO, ALVO.FLPERMITEINSTRUCAO, ALVO.FLPOLIGONO, CIDADE.DSNOMECID, CIDADE.CDUF, "
        "TIPOALVO.DSTPALVO, ESTADO.DSSIGLAUF, "
        "CASE WHEN ISNULL(ALVO.FLPOLIGONO, 0) = 0 THEN 'Circular' ELSE 'Poligonal' END "
        "AS DSFLPOLIGONO, "
        "CASE WHEN ALVO.VLLATCENTRO = 0 THEN '' ELSE dbo.GISConvLatFloatToStr(ALVO.VLLATCENTRO) "
        "END AS VLLATCENTROF, "
        "CASE WHEN ALVO.VLLONGCENTRO = 0 THEN '' ELSE "
        "dbo.GISConvLongFloatToStr(ALVO.VLLONGCENTRO) END AS VLLONGCENTROF "
        "FROM ALVO (NOLOCK) "
        "LEFT JOIN TIPOALVO (NOLOCK) ON TIPOALVO.CDTPALVO = ALVO.CDTPALVO "
        "LEFT JOIN CIDADE (NOLOCK) ON CIDADE.CDCID = ALVO.CDCID "
        "LEFT JOIN ESTADO (NOLOCK) ON ESTADO.CDUF = CIDADE.CDUF");
    SQLOrder = QStringLiteral(" ORDER BY DSNOMEALVO ");
    SQLOrderRetorno = SQLOrder;
    carregaListas();
}

// Each list starts with an empty item (no criterion); "Limpa" empties the combo boxes, so they
// are filled again.
void TfrmConAlvo::carregaListas() {
    // The lists hold names, not codes, which is why MontaCriterios compares the descriptions of
    // the joined tables instead of their keys.
    const struct {
        QComboBox* lista;
        QString sql;
    } listas[] = {
        {cbTipoAlvo, QStringLiteral("SELECT DSTPALVO FROM TIPOALVO (NOLOCK) ORDER BY DSTPALVO")},
        {cbCidade, QStringLiteral("SELECT CIDADE.DSNOMECID FROM CIDADE (NOLOCK), ESTADO (NOLOCK) "
                                  "WHERE CIDADE.CDUF = ESTADO.CDUF ORDER BY CIDADE.DSNOMECID")},
        {cbEstado, QStringLiteral("SELECT DSSIGLAUF FROM ESTADO (NOLOCK) ORDER BY DSSIGLAUF")},
    };
    for (const auto& l : listas) {
        // Clearing and refilling would otherwise emit change signals for selections the operator
        // did not make.
        const QSignalBlocker bloqueio(l.lista);
        l.lista->clear();
        l.lista->addItem(QString());
        kdv::data::DataSet ds(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
        // If the query gives no result the list keeps its empty item, and that criterion simply
        // stays unused.
        if (kdv::SelectSQL(ds, l.sql))
            for (ds.first(); !ds.eof(); ds.next())
                l.lista->addItem(ds.field(0)->value().toString());
    }
}

// The list choices go through the same prefix test as the typed name, so choosing the city SANTOS
// also finds SANTOS DUMONT.
void TfrmConAlvo::MontaCriterios() {
    kdv::Criterios c;
    prefixo(c, QStringLiteral("ALVO.DSNOMEALVO"), QStringLiteral("DSNOMEALVO"), dfNomeAlvo->text());
    prefixo(c, QStringLiteral("TIPOALVO.DSTPALVO"), QStringLiteral("DSTPALVO"),
            cbTipoAlvo->currentText());
    prefixo(c, QStringLiteral("CIDADE.DSNOMECID"), QStringLiteral("DSNOMECID"),
            cbCidade->currentText());
    prefixo(c, QStringLiteral("ESTADO.DSSIGLAUF"), QStringLiteral("DSSIGLAUF"),
            cbEstado->currentText());
    SQLWhere = kdv::maps::textoCriterios(c);
    SQLWhereRetorno = SQLWhere;
    // These values belong to the parameters named in SQLWhere, so both must come from the same set
    // of criteria.
    ValoresCriterios = c.valores;
}

void TfrmConAlvo::pbPesqClick() {
    if (dfNomeAlvo->text().isEmpty() && cbTipoAlvo->currentText().isEmpty() &&
        cbCidade->currentText().isEmpty() && cbEstado->currentText().isEmpty()) {
        kdv::ui::showMessage(
            kdv::ui::MsgIcon::Warning, QStringLiteral("Atenção"),
            QStringLiteral("É necessário escolher ao menos um dos parâmetros de pesquisa."));
        return;
    }
    TfrmPesqM2::pbPesqClick();
    kdv::controls::FocaControle(dfNomeAlvo);
}

// The target register reads the chosen target itself (RecuperaRegistro).
void TfrmConAlvo::RetornaSelecao() {
    if (Modo == QLatin1Char('C'))
        return;
    // The owner's method is called without arguments, so the key field, its value and the
    // selection flag have to be set before the call. Qt finds the method by its name at run time:
    // it must be a slot or invokable in the owner, and renaming it there would not fail to
    // compile.
    CampoChave = QStringLiteral("CDALVO");
    ValorChave = QueryCons->fieldByName(CampoChave).value();
    Selecionou = true;
    if (QObject* dono = formOwner())
        QMetaObject::invokeMethod(dono, "RecuperaRegistro");
}
