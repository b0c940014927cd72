/*
 * Lets the user correct one recipient's address, contacts and coordinates, then saves them through
 * a stored procedure and copies them to the trip's document and on-board targets. The caller sets
 * the recipient, client, trip and module codes, and CarregaDestinatario then loads the record and
 * works out PodeSalvar, which governs editing and saving. Coordinates are typed in two masked
 * boxes that are not bound to the dataset: each valid text becomes decimal degrees in VLLAT or
 * VLLONG, while preenchendo_ keeps text set by the program out of that path. Saving runs from the
 * button through PostRegistro, which settles the dataset only after the procedure succeeds.
 */
#include "trips/UAtualizaDadosDest.h"

#include <QClipboard>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include "core/lib/UCoordenadas.h"
#include "core/lib/UDireitosAcesso.h"
#include "core/lib/UErroBanco.h"
#include "core/lib/USQL.h"
#include "core/lib/USessao.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/EditMask.h"

using kdv::controls::DBEdit;
using kdv::data::DataSet;
using kdv::data::DataSetState;
using kdv::trips::EdtCoordenada;

namespace {

// The masks are translated once and shared by all boxes. Latitude has two digits for degrees and
// longitude three, as they reach 90 and 180.
const kdv::controls::EditMask& mascara(bool latitude) {
    static const kdv::controls::EditMask lat =
        kdv::controls::translateEditMask(QStringLiteral("99:99:99(L);1; "));
    static const kdv::controls::EditMask lng =
        kdv::controls::translateEditMask(QStringLiteral("999:99:99(L);1; "));
    return latitude ? lat : lng;
}

constexpr int kTamanhoObservacao = 2000;

}  // namespace

namespace kdv::trips {

EdtCoordenada::EdtCoordenada(bool latitude, QWidget* parent)
    : QLineEdit(parent), latitude_(latitude) {
    setInputMask(mascara(latitude).inputMask);
}

// Reads displayText() because text() drops the blank positions under an input mask, and the
// comparison needs the full mask.
bool EdtCoordenada::vazio() const {
    return mascara(latitude_).isBlank(displayText());
}

// Goes back one step, to the text before the last accepted key or paste. setText emits
// textChanged, so a caller listening to that signal must shield itself first, as coordenadaMudou
// does.
void EdtCoordenada::desfaz() {
    setText(anterior_);
}

// Lets through navigation keys, digits and the box's hemisphere letters, and swallows the rest,
// Backspace and Delete included. Copy and paste come first because the modifier test further down
// would reject them as Ctrl combinations.
void EdtCoordenada::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        // Copies the whole coordinate, whatever part of it is selected.
        QGuiApplication::clipboard()->setText(text());
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        const QString colado = QGuiApplication::clipboard()->text();
        if (!colado.isEmpty()) {
            // Must be saved before setText, which emits textChanged at once: the check that
            // follows may already call desfaz. The paste replaces the entire content, in upper
            // case.
            anterior_ = text();
            setText(colado.toUpper());
        }
        return;
    }
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            QLineEdit::keyPressEvent(event);
            return;
        default:
            break;
    }
    const QString tecla = event->text().toUpper();
    // Latitude ends in N or S, longitude in L or O, the Portuguese initials for east and west.
    const QString letras = latitude_ ? QStringLiteral("NS") : QStringLiteral("LO");
    const bool aceita =
        tecla.size() == 1 && ((tecla[0] >= u'0' && tecla[0] <= u'9') || letras.contains(tecla[0]));
    if (!aceita || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // Accepting the event without acting on it keeps the key from travelling on to the parent
        // window.
        event->accept();
        return;
    }
    anterior_ = text();
    // QLineEdit inserts the text carried by the event, so a new one with the upper-case letter is
    // sent: typing "s" enters "S".
    QKeyEvent maiuscula(QEvent::KeyPress, event->key(), event->modifiers(), tecla);
    QLineEdit::keyPressEvent(&maiuscula);
}

}  // namespace kdv::trips

namespace {

// Creates an edit bound to one column of the dataset. A length of 0 sets no limit, as used for the
// two decimal coordinates.
DBEdit* campo(QWidget* pai, const char* nome, DataSet* ds, const char* coluna, int tamanho) {
    auto* e = new DBEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setDataSource(ds, QLatin1String(coluna));
    if (tamanho > 0)
        e->setMaxLength(tamanho);
    return e;
}

// Hands the new grid back through grade. The constructor reuses one variable for its three groups,
// so a group's controls must all be placed before the next call.
QGroupBox* grupo(QWidget* pai, const QString& titulo, QGridLayout*& grade) {
    auto* g = new QGroupBox(titulo, pai);
    grade = new QGridLayout(g);
    return g;
}

// Each logical column takes two grid columns, label and control. Column 0 with colunas = 2 puts
// the control in grid columns 1 to 3, so logical column 2 starts free at grid column 4.
void poe(QGridLayout* grade, int linha, int coluna, const QString& rotulo, QWidget* controle,
         int colunas = 1) {
    grade->addWidget(new QLabel(rotulo, grade->parentWidget()), linha, coluna * 2);
    grade->addWidget(controle, linha, coluna * 2 + 1, 1, colunas * 2 - 1);
}

}  // namespace

TfrmAtualizaDadosDest::TfrmAtualizaDadosDest(QWidget* owner) : TfrmCadBaseM1(owner) {
    setObjectName(QStringLiteral("frmAtualizaDadosDest"));
    setWindowTitle(QStringLiteral("Atualizar Dados Destinatário"));
    lTitulo->setText(QStringLiteral("Alterando Dados Destinatário"));
    // A second name for the same dataset, not a copy.
    qryCadastroPFJ = QueryPri;
    qryCidades = new DataSet(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"), this);
    qryCidades->setObjectName(QStringLiteral("qryCidades"));

    QGridLayout* g = nullptr;
    QGroupBox* destinatario = grupo(Panel1, QStringLiteral("Destinatário"), g);
    nrCGCCPF = campo(destinatario, "nrCGCCPF", QueryPri, "NRCGCCPF", 16);
    dsNome = campo(destinatario, "dsNome", QueryPri, "DSNOME", 50);
    for (DBEdit* e : {nrCGCCPF, dsNome}) {
        // Document number and name are for display only; PostRegistro does not send them either.
        e->setReadOnly(true);
        e->setCharCase(kdv::controls::CharCase::Upper);
    }
    mmObs = new QPlainTextEdit(destinatario);
    mmObs->setObjectName(QStringLiteral("mmObs"));
    mmObs->setMaximumHeight(70);
    connect(mmObs, &QPlainTextEdit::textChanged, this, [this] {
        if (mmObs->toPlainText().size() > kTamanhoObservacao) {
            // QPlainTextEdit has no length limit of its own, so the excess is cut here. The
            // blocker stops setPlainText from calling this handler again, and the cursor is moved
            // because replacing the text sends it to the start.
            const QSignalBlocker bloqueio(mmObs);
            mmObs->setPlainText(mmObs->toPlainText().left(kTamanhoObservacao));
            mmObs->moveCursor(QTextCursor::End);
        }
    });
    poe(g, 0, 0, QStringLiteral("CNPJ"), nrCGCCPF);
    poe(g, 0, 1, QStringLiteral("Razão Social"), dsNome);
    poe(g, 1, 0, QStringLiteral("Observação"), mmObs, 2);

    QGroupBox* endereco = grupo(Panel1, QStringLiteral("Endereço:"), g);
    dsRua = campo(endereco, "dsRua", QueryPri, "DSRUA", 50);
    nrRua = campo(endereco, "nrRua", QueryPri, "NRRUA", 6);
    dsComplRua = campo(endereco, "dsComplRua", QueryPri, "DSCOMPLRUA", 40);
    dsBairro = campo(endereco, "dsBairro", QueryPri, "DSBAIRRO", 50);
    nrCEP = campo(endereco, "nrCEP", QueryPri, "NRCEP", 8);
    cbCidade = new kdv::controls::DBLookupComboBox(endereco);
    cbCidade->setObjectName(QStringLiteral("cbCidade"));
    cbCidade->setDataSource(QueryPri, QStringLiteral("CDCID"));
    cbCidade->setListSource(qryCidades, QStringLiteral("cdCid"), QStringLiteral("dsCidade"));
    EdtLat = new EdtCoordenada(true, endereco);
    EdtLat->setObjectName(QStringLiteral("EdtLat"));
    EdtLong = new EdtCoordenada(false, endereco);
    EdtLong->setObjectName(QStringLiteral("EdtLong"));
    edVlLatCentro = campo(endereco, "edVlLatCentro", QueryPri, "VLLAT", 0);
    edVlLongCentro = campo(endereco, "edVlLongCentro", QueryPri, "VLLONG", 0);
    // These hold the decimal values of the record and stay out of sight; the user works in EdtLat
    // and EdtLong, which show the same position in degrees, minutes and seconds.
    edVlLatCentro->hide();
    edVlLongCentro->hide();
    poe(g, 0, 0, QStringLiteral("Rua"), dsRua, 2);
    poe(g, 0, 2, QStringLiteral("Número"), nrRua);
    poe(g, 1, 0, QStringLiteral("Complemento"), dsComplRua);
    poe(g, 1, 1, QStringLiteral("Bairro"), dsBairro);
    poe(g, 1, 2, QStringLiteral("CEP"), nrCEP);
    poe(g, 2, 0, QStringLiteral("Cidade"), cbCidade, 2);
    poe(g, 3, 0, QStringLiteral("Latitude(min:seg)"), EdtLat);
    poe(g, 3, 1, QStringLiteral("Longitude(min:seg)"), EdtLong);

    QGroupBox* contato = grupo(Panel1, QStringLiteral("Contato"), g);
    nrFone1 = campo(contato, "nrFone1", QueryPri, "NRFONE1", 12);
    nrFone2 = campo(contato, "nrFone2", QueryPri, "NRFONE2", 12);
    nrFax = campo(contato, "nrFax", QueryPri, "NRFAX", 12);
    dsEmail = campo(contato, "dsEmail", QueryPri, "DSEMAIL", 255);
    poe(g, 0, 0, QStringLiteral("Telefone 1"), nrFone1);
    poe(g, 0, 1, QStringLiteral("Telefone 2"), nrFone2);
    poe(g, 0, 2, QStringLiteral("Fax"), nrFax);
    poe(g, 1, 0, QStringLiteral("Email"), dsEmail, 3);

    auto* v = new QVBoxLayout(Panel1);
    v->addWidget(destinatario);
    v->addWidget(endereco);
    v->addWidget(contato);
    v->addStretch();
    PrimeiroCampo = dsRua;

    // Goes through guarded because the dataset calls in coordenadaMudou can throw, and Qt does not
    // support an exception leaving a slot.
    for (EdtCoordenada* e : {EdtLat, EdtLong})
        connect(e, &QLineEdit::textChanged, this,
                [this, e] { kdv::forms::guarded([this, e] { coordenadaMudou(e); }); });
    // Without the right to save, typing does not put the recipient into edit.
    connect(QueryPri, &DataSet::beforeEdit, this, [this] {
        if (!PodeSalvar)
            throw kdv::data::Abort();
    });
}

void TfrmAtualizaDadosDest::FormCreate() {
    SQLSelect = QStringLiteral(
        "SELECT CDPFJ, FLTIPOPESSOA, NRCGCCPF, DSNOME, CDCID, DSRUA, NRRUA, DSCOMPLRUA, DSBAIRRO, "
        "NRCEP, NRFONE1, NRFONE2, NRFAX, DSEMAIL, DSOBS, DTINCL, CDOP, DTALTER, VLLAT, VLLONG, "
        "CDPAISORIGEM FROM CADASTROPFJ");
    // Selects negative codes only, so the form does not bring in the whole table;
    // CarregaDestinatario reads the wanted record by its code.
    SQLWhere = QStringLiteral("WHERE CDPFJ < 0");
    TfrmCadBaseM1::FormCreate();
}

// Needs CdPfj, CdCli and CodModulo set beforehand. The order matters: the coordinate flag is read
// before PodeSalvar, which depends on it, and the controls are adjusted after both.
void TfrmAtualizaDadosDest::CarregaDestinatario() {
    kdv::SelectSQL(*qryCidades,
                   QStringLiteral("SELECT c.cdCid, CONCAT(c.DSNOMECID, '/', e.dsSiglaUF) AS "
                                  "dsCidade FROM CIDADE c LEFT OUTER JOIN estado e ON e.cdUF = "
                                  "c.CDUF ORDER BY c.DSNOMECID, e.dsSiglaUF"));
    leRegistro(QStringLiteral("CDPFJ"), CdPfj);
    DataSet q(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
    // Only a row for this client and recipient with the value 1 blocks the coordinates; having no
    // row leaves them open.
    FlNaoPermiteAlteracaoCoord =
        kdv::SelectSQL(q,
                       QStringLiteral("SELECT flNaoPermiteAlteracaoCoord FROM CliDestinatario "
                                      "WHERE cdCli = :CDCLI AND cdCliDest = :CDPFJ"),
                       {{QStringLiteral("CDCLI"), CdCli}, {QStringLiteral("CDPFJ"), CdPfj}}) &&
        !q.isEmpty() && q.field(0)->asInteger() == 1;
    EdtLat->setEnabled(!FlNaoPermiteAlteracaoCoord);
    EdtLong->setEnabled(!FlNaoPermiteAlteracaoCoord);

    // Module 30 needs neither the right nor the open flag. Elsewhere a blocked coordinate makes
    // the whole form read-only, even for a user with the right. In module 30 a blocked coordinate
    // disables just the two coordinate boxes and the address can still be saved.
    PodeSalvar = CodModulo == 30 || (kdv::PossuiDireitoAcesso(QStringLiteral("200073001")) &&
                                     !FlNaoPermiteAlteracaoCoord);
    // The form deals with a single recipient, so the inherited buttons for browsing, adding,
    // deleting, searching and printing go away.
    for (QPushButton* b :
         {pbPrimeiro, pbAnterior, pbProximo, pbUltimo, pbNovo, pbExclui, pbPesquisa, pbImprime})
        b->hide();
    pbSalva->setVisible(PodeSalvar);
    // Nothing has changed yet. pbRetornaClick takes a visible and enabled button as the sign of
    // unsaved changes.
    pbSalva->setEnabled(false);
    for (DBEdit* e : {dsRua, nrRua, dsComplRua, dsBairro, nrCEP, nrFone1, nrFone2, nrFax, dsEmail})
        e->setReadOnly(!PodeSalvar);
    cbCidade->setEnabled(PodeSalvar);
    mostraCoordenadas();
}

void TfrmAtualizaDadosDest::mostraCoordenadas() {
    // setText fires coordenadaMudou; without this flag, merely showing a record would put it into
    // edit and enable the save button. The previous value returns on every exit.
    const QScopedValueRollback<bool> preenchendo(preenchendo_, true);
    if (QueryPri->isEmpty())
        return;
    const kdv::data::Field& lat = QueryPri->fieldByName(QStringLiteral("VLLAT"));
    const kdv::data::Field& lng = QueryPri->fieldByName(QStringLiteral("VLLONG"));
    if (!lat.isNull())
        EdtLat->setText(kdv::GrausParaLatitude(lat.asFloat()));
    if (!lng.isNull())
        EdtLong->setText(kdv::GrausParaLongitude(lng.asFloat()));
}

// A text that is not the empty mask is checked at once; a bad one gives way to the text before
// the key, a good one becomes the recipient's decimal coordinate.
void TfrmAtualizaDadosDest::coordenadaMudou(EdtCoordenada* edit) {
    // An empty mask is ignored, so blanking the box does not change the coordinate held in the
    // dataset.
    if (preenchendo_ || edit->vazio())
        return;
    const QString texto = edit->text();
    const bool valida =
        edit->latitude() ? kdv::ValidaLatitude(texto, true) : kdv::ValidaLongitude(texto, true);
    if (!valida) {
        // Keeps the setText inside desfaz from entering this method again.
        const QScopedValueRollback<bool> preenchendo(preenchendo_, true);
        edit->desfaz();
        return;
    }
    // Leaves before edit(), which the beforeEdit handler would abort for a user who may not save.
    if (!PodeSalvar || QueryPri->isEmpty())
        return;
    const double graus =
        edit->latitude() ? kdv::LatitudeParaGraus(texto) : kdv::LongitudeParaGraus(texto);
    // The check runs at each change, so the dataset is usually in edit already from the second one
    // on; it must be in edit before setValue below.
    if (QueryPri->state() == DataSetState::Browse)
        QueryPri->edit();
    QueryPri->fieldByName(edit->latitude() ? QStringLiteral("VLLAT") : QStringLiteral("VLLONG"))
        .setValue(graus);
    pbSalva->setEnabled(true);
}

// Writes valor only on success. Just null is refused, with a message naming the field; a
// coordinate of 0 is accepted.
bool TfrmAtualizaDadosDest::leCoordenada(const char* coluna, const QString& nome, double& valor) {
    const kdv::data::Field& f = QueryPri->fieldByName(QLatin1String(coluna));
    if (!f.isNull()) {
        valor = f.asFloat();
        return true;
    }
    Mensagem(QStringLiteral("O valor \"\" do campo \"%1\" não é um número válido.").arg(nome), 2);
    return false;
}

// Updates one of the copies with a dataset of its own. An error is shown and not passed on: the
// procedure has already saved the recipient, so PostRegistro carries on and still returns true.
void TfrmAtualizaDadosDest::atualizaCopia(const QString& sql, const kdv::db::Params& params) {
    DataSet q(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
    try {
        q.setSql(sql);
        q.setParams(params);
        q.execSql();
    } catch (const std::exception& e) {
        kdv::ui::showMessage(kdv::ui::MsgIcon::None, QString(), QString::fromUtf8(e.what()));
    }
}

bool TfrmAtualizaDadosDest::PostRegistro() {
    // Nothing is pending, which counts as success, so pbSalvaClick can disable the button.
    if (QueryPri->state() != DataSetState::Edit)
        return true;
    double lat = 0;
    double lng = 0;
    // Stops at the first missing coordinate, so the user gets one message even if both are null.
    if (!leCoordenada("VLLAT", QStringLiteral("Latitude"), lat) ||
        !leCoordenada("VLLONG", QStringLiteral("Longitude"), lng))
        return false;
    DsObsAlteracao.clear();
    // Joins the lines into one, each preceded by a space: "a" and "b" on two lines give " a b". An
    // empty memo gives a single space, because splitting an empty text yields one empty part.
    for (const QString& linha : mmObs->toPlainText().split(QLatin1Char('\n')))
        DsObsAlteracao += QLatin1Char(' ') + linha;

    const int cdOp = kdv::CodigoUsuario().toInt();
    const QVariant cidade = QueryPri->fieldByName(QStringLiteral("CDCID")).value();
    // One set serves the procedure and the queries after it. Address and contacts come from the
    // text in the controls, city and coordinates from the dataset. Keys must match the
    // placeholders letter by letter, DSCOMPRUA included, which differs from the column DSCOMPLRUA.
    const kdv::db::Params dados{{QStringLiteral("CDPFJ"), CdPfj},
                                {QStringLiteral("CDCLI"), CdCli},
                                {QStringLiteral("DSRUA"), dsRua->text()},
                                {QStringLiteral("NRRUA"), nrRua->text()},
                                {QStringLiteral("DSCOMPRUA"), dsComplRua->text()},
                                {QStringLiteral("DSBAIRRO"), dsBairro->text()},
                                {QStringLiteral("NRCEP"), nrCEP->text()},
                                {QStringLiteral("CDCID"), cidade},
                                {QStringLiteral("VLLAT"), lat},
                                {QStringLiteral("VLLONG"), lng},
                                {QStringLiteral("NRFONE1"), nrFone1->text()},
                                {QStringLiteral("NRFONE2"), nrFone2->text()},
                                {QStringLiteral("NRFAX"), nrFax->text()},
                                {QStringLiteral("DSEMAIL"), dsEmail->text()},
                                {QStringLiteral("CDOP"), cdOp},
                                {QStringLiteral("DSOBS"), DsObsAlteracao},
                                {QStringLiteral("CDVIAG"), CdViag}};
    DataSet q(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
    try {
        // The arguments are passed by position, so their order must be that of the procedure's
        // parameters; the placeholder names do not help there.
        q.setSql(QStringLiteral(
            "EXEC SPATUALIZADADOSDEST :CDPFJ, :CDCLI, :DSRUA, :NRRUA, :DSCOMPRUA, :DSBAIRRO, "
            ":NRCEP, :CDCID, :VLLAT, :VLLONG, :NRFONE1, :NRFONE2, :NRFAX, :DSEMAIL, :CDOP, "
            ":DSOBS"));
        q.setParams(dados);
        q.execSql();
    } catch (const std::exception& e) {
        // the change stays pending, "Salvar" enabled
        kdv::MostraErroBanco(e);
        return false;
    }

    // The trip's document of this recipient, and the targets on board made from it.
    if (kdv::SelectSQL(q,
                       QStringLiteral("SELECT d.cdDoc FROM DocsCliente d INNER JOIN DocsViagem dv "
                                      "ON dv.cdDoc = d.cdDoc WHERE d.cdpfj = :CDPFJ AND dv.cdViag "
                                      "= :CDVIAG ORDER BY d.cdDoc"),
                       false, dados) &&
        !q.isEmpty()) {
        kdv::db::Params copia = dados;
        // The first row has the lowest cdDoc when the trip holds several documents for the
        // recipient. Its value is copied now because q is reused for the count below.
        copia.set(QStringLiteral("CDDOC"), q.field(0)->value());
        // Shared by both updates, so each column must exist in DocsCliente and in AlvoEmbarcado.
        // Address complement, fax, e-mail and observation are not copied.
        const QString colunas = QStringLiteral(
            "vlLat = :VLLAT, vlLong = :VLLONG, dsRua = :DSRUA, nrRua = :NRRUA, dsBairro = "
            ":DSBAIRRO, nrCEP = :NRCEP, nrFone1 = :NRFONE1, nrFone2 = :NRFONE2, CdOp = :CDOP, "
            "CdCid = :CDCID");
        // Only the constant column list is inserted into the text; the values stay bound. The
        // conditions repeat recipient and trip, so a document that no longer belongs to both is
        // left alone.
        atualizaCopia(QStringLiteral("UPDATE DocsCliente SET %1 WHERE cdDoc = :CDDOC AND cdpfj = "
                                     ":CDPFJ AND cdDoc IN (SELECT cdDoc FROM DocsViagem WHERE "
                                     "cdViag = :CDVIAG)")
                          .arg(colunas),
                      copia);
        if (kdv::SelectSQL(q,
                           QStringLiteral("SELECT COUNT(*) FROM AlvoEmbarcado WHERE cdViag = "
                                          ":CDVIAG AND cdDoc = :CDDOC"),
                           false, copia) &&
            q.field(0)->asInteger() > 0)
            atualizaCopia(
                QStringLiteral("UPDATE AlvoEmbarcado SET %1 WHERE cdViag = :CDVIAG AND cdDoc = "
                               ":CDDOC")
                    .arg(colunas),
                copia);
    }
    // the database holds the change now: the record settles without a write of its own
    QueryPri->post();
    QueryPri->commitUpdates();
    return true;
}

void TfrmAtualizaDadosDest::pbSalvaClick() {
    // A failed save leaves the button enabled, so the user can correct the data and try again.
    if (PostRegistro())
        pbSalva->setEnabled(false);
}

void TfrmAtualizaDadosDest::pbRetornaClick() {
    // Asks only if the button is shown and enabled, that is, if the user may save and something
    // has changed.
    if (!pbSalva->isHidden() && pbSalva->isEnabled() &&
        ConfirmaSimNao(QStringLiteral("Deseja salvar as modificações efetuadas?"),
                       QStringLiteral("Atenção")) == kdv::ui::MsgButton::Yes)
        pbSalvaClick();
    closeForm();
}
