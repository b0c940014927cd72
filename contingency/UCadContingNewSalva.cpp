// The rule's save: its checks, the post with its own checks and key, and the writes of the rule
// row and everything that follows it, all in one transaction; new rule and delete.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <algorithm>

#include "contingency/ColunasRegra.h"
#include "contingency/PassosGravacao.h"
#include "contingency/UCadContingNew.h"
#include "contingency/UCadContingNewAvisoTpRastr.h"
#include "core/lib/Parametros.h"
#include "core/lib/UBuscaID.h"
#include "core/lib/UErroBanco.h"
#include "core/lib/USQL.h"
#include "core/lib/USessao.h"
#include "platform/controls/DBCheckBox.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/FormHelpers.h"
#include "platform/controls/StringGrid.h"
#include "platform/data/DataSet.h"
#include "platform/data/DataSetError.h"
#include "platform/db/Connection.h"

namespace OG = kdv::contingency::OrdemGravacao;
using kdv::data::DataSet;
using kdv::data::DataSetState;
using kdv::db::Params;
using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;

namespace {

// The same pattern writes today's date into cmbData and parses it back in QueryPriBeforePost, so
// both directions must keep one format.
const QString kFormatoData = QStringLiteral("dd/MM/yyyy");
// Shown by gravaRegra when the step that failed has no handler of its own and passoDaInclusao
// accepts its order number.
const QString kErroInclusao =
    QStringLiteral("Problemas durante a inclusão de regra de contingência.\r\nOperação Cancelada!");

// The settings-file key of the mailbox the rule notices are sent from.
const QString kChaveRemetente = QStringLiteral("EmailRemetenteRegra");

// The flags a new rule gets at its first post when still null.
constexpr const char* kZeroNaPrimeiraGravacao[] = {
    "FLCADMOT",     "FLCADAJUD",         "FLCADVEIC",         "FLCADAGENTE",
    "FLMONITFONE",  "FLRASTR",           "FLCOMBOIO",         "FLESCOLTA",
    "FLROTA",       "FLCERCA",           "flTravaBau",        "flBloqPernoite",
    "flVelocidade", "flJornadaTrabalho", "flDirecaoContinua", "flPerDataRetroativa",
};

// How a failed check speaks.
enum class Caixa {
    Mensagem,  // warning "Atenção!"
    Aviso,     // warning "Aviso"
    Atencao,   // warning "Atenção"
    Alerta,    // warning "Alerta"
};

// One row of the table that verificaRegra walks. falha answers true when the rule is wrong, not
// when it is right. aba and foco are tested by their first character, so a row without them needs
// an empty string; a null pointer would crash there.
struct Checagem {
    std::function<bool(TfrmCadContingencia&)> falha;
    const char* texto;
    Caixa caixa;
    const char* aba;   // the tab shown first, or empty
    int pagina;        // its sub page, or -1
    const char* foco;  // the control that takes the focus, or empty
};

// Finds the control by its column name. A column with no control, or with one that is not a line
// edit, reads as empty text, so a check on it behaves as if the operator had left it blank.
QString textoDe(const TfrmCadContingencia& w, const char* coluna) {
    if (auto* e = qobject_cast<QLineEdit*>(w.controle(QLatin1String(coluna))))
        return e->text().trimmed();
    return {};
}

// A column without a button-like control reads as unticked, which switches off the checks that
// depend on it.
bool marcadoEm(const TfrmCadContingencia& w, const char* coluna) {
    if (auto* ck = qobject_cast<QAbstractButton*>(w.controle(QLatin1String(coluna))))
        return ck->isChecked();
    return false;
}

// A digits field read as a whole number; empty reads as -1.
long long numeroDe(const TfrmCadContingencia& w, const char* coluna) {
    const QString t = textoDe(w, coluna);
    // Text that is not a whole number converts to 0, the same as a typed zero. The -1 keeps a
    // blank field apart from both, so a check that accepts blanks has to ask preenchido as well
    // wherever -1 would fall in its refused range.
    return t.isEmpty() ? -1 : t.toLongLong();
}

bool preenchido(const TfrmCadContingencia& w, const char* coluna) {
    return !textoDe(w, coluna).isEmpty();
}

// The checks of "&Salvar", in their order; the first that fails stops the save.
const std::vector<Checagem>& checagens() {
    using W = TfrmCadContingencia;
    // Built once and shared by all windows of this class, which is why the lambdas take the window
    // as an argument and capture nothing.
    static const std::vector<Checagem> c = {
        {[](W& w) { return w.edtDsNomeRegra->text().trimmed().isEmpty(); },
         "Favor informar o nome da regra.", Caixa::Mensagem, "", -1, "edtDsNomeRegra"},
        {[](W& w) { return w.cxDBMaskEdit1->text().trimmed().isEmpty(); },
         "Favor informar o valor inicial.", Caixa::Mensagem, "", -1, "cxDBMaskEdit1"},
        {[](W& w) { return w.cxDBMaskEdit2->text().trimmed().isEmpty(); },
         "Favor informar o valor final.", Caixa::Mensagem, "", -1, "cxDBMaskEdit2"},
        {[](W& w) { return marcadoEm(w, "flOperaEmbarque") && w.cmbOpRastr->keyValue().isNull(); },
         "Favor informar o tipo de operação.", Caixa::Mensagem, "", -1, "cmbOpRastr"},
        {[](W& w) { return marcadoEm(w, "flRastr") && w.lkpTipoRastreamento->keyValue().isNull(); },
         "? obrigatório informar o tipo de rastreamento.", Caixa::Mensagem, "", -1, ""},
        {[](W& w) {
             return marcadoEm(w, "flBloqAEVeicSemPosicionamento") &&
                    !preenchido(w, "vlTempoSemPosicao");
         },
         "Campo Tempo Estipulado deve ser preenchido.", Caixa::Aviso, "", -1, "edtMinutosBloqueio"},
        {[](W& w) {
             // The blank case needs its own row above: a blank reads as -1, which this comparison
             // with 0 would let through.
             return marcadoEm(w, "flBloqAEVeicSemPosicionamento") &&
                    numeroDe(w, "vlTempoSemPosicao") == 0;
         },
         "Valor inválido campo Tempo Estipulado.", Caixa::Aviso, "", -1, "edtMinutosBloqueio"},
        {[](W& w) {
             return marcadoEm(w, "flNPermAEcomAE") && !preenchido(w, "vlQtViagSimultaneas");
         },
         "Campo quantidade deve ser preenchido.", Caixa::Aviso, "", -1, "edtvlQtViagSimultaneas"},
        {[](W& w) {
             const long long v = numeroDe(w, "vlDuracaoAe");
             // A blank duration is accepted. Of the typed values, 0 and 61 are refused while 1 and
             // 60 pass.
             return preenchido(w, "vlDuracaoAe") && (v == 0 || v > 60);
         },
         "Valor inválido para duração da AE (Valor deve estar entre 1 e 60 dias)!", Caixa::Aviso,
         "tsParametros", -1, "edtVlDuracaoAe"},
        {[](W& w) {
             const long long v = numeroDe(w, "vlToleranciaAtraso");
             // Without the preenchido test a blank would read as -1 and be refused. It is accepted
             // here because verificaRegra turns it into 0 once the checks have passed.
             return preenchido(w, "vlToleranciaAtraso") && (v < 0 || v > 15);
         },
         "Valor inválido para Tolerância para emissão do alerta de posição em atraso (Valor "
         "estar entre 0 e 15 minutos)!",
         Caixa::Aviso, "", -1, "edtVlToleranciaPosAtraso"},
        {[](W& w) {
             // Blank is allowed and a typed zero is not, so the two must not be merged into one
             // test.
             return preenchido(w, "vlTempoMaxPermanencia") &&
                    numeroDe(w, "vlTempoMaxPermanencia") == 0;
         },
         "O campo \"Tempo máximo de permanência permitido\" não pode ser preenchido com o valor 0 "
         "(zero).",
         Caixa::Atencao, "", -1, "edtVlTempoMaxPermanencia"},
        {[](W& w) {
             // Index 0 and the -1 of an empty selection both count as no choice, matching salva,
             // which stores null for them.
             return marcadoEm(w, "flExigeVeicPossuiIE") &&
                    w.cmbBloqueiaVeicPossuiIE->currentIndex() <= 0;
         },
         "Obrigatório informar o tipo de validação da tecnologia embarcada, OnixSat.",
         Caixa::Alerta, "", -1, ""},
        {[](W& w) {
             // Looked at only while flRastr is ticked. Blank is accepted, 0 and 32768 are refused,
             // and a refusal opens the first sub page of tsRastreamento before the focus moves.
             const long long v = numeroDe(w, "vlIntervMonitBloq");
             return marcadoEm(w, "flRastr") && preenchido(w, "vlIntervMonitBloq") &&
                    (v < 1 || v > 32767);
         },
         "Valor PPM fora do intervalo permitdo!", Caixa::Mensagem, "tsRastreamento", 0,
         "edtIntervMonitBloq"},
    };
    return c;
}

// A step of this save: the window's own writes and the registered ones, in their order.
struct Passo {
    // Position in the save. Steps run from the lowest number up, and the number also picks the
    // message when a step fails.
    int ordem;
    // Asked inside the transaction when the step's turn comes, after the earlier steps have
    // written. Left empty, the step runs unconditionally.
    std::function<bool()> pendente;
    // May be empty for a step that only has something to do after the commit.
    std::function<void(kdv::db::Connection&)> grava;
    // Called once the commit has succeeded, also for a step that pendente skipped, so it must cope
    // with its write not having run.
    std::function<void()> confirmado;
    // When set, it takes the place of the standard error messages for a failure in this step's
    // write. The default lets the window's own steps leave it out.
    std::function<void(const std::exception&)> falha = {};
};

}  // namespace

// Puts the current rule in edit so that the code after it can set fields. An edit already open is
// left as it is, and with no rule under the cursor nothing happens.
void TfrmCadContingencia::EditaRegraAtual() {
    if (QueryPri->isActive() && !editando() && regraAtual() > 0)
        QueryPri->edit();
}

// Runs the table first and then the registered checks, stopping at the first failure. It is not a
// pure test: when everything passes it may open an edit and fill in the tolerance.
bool TfrmCadContingencia::verificaRegra() {
    for (const Checagem& c : checagens()) {
        if (!c.falha(*this))
            continue;
        if (*c.aba) {
            // The tab widget knows the page, not the content inside it, hence the parent. The page
            // is brought up before the message and the focus so that the control concerned is
            // already in view.
            pg->setCurrentWidget(conteudoAba(QLatin1String(c.aba))->parentWidget());
            if (c.pagina >= 0)
                if (auto* sub = conteudoAba(QLatin1String(c.aba))->findChild<QTabWidget*>())
                    sub->setCurrentIndex(c.pagina);
        }
        const QString texto = QString::fromUtf8(c.texto);
        switch (c.caixa) {
            case Caixa::Mensagem:
                Mensagem(texto, 1);
                break;
            case Caixa::Aviso:
                MsgAviso(texto, QStringLiteral("Aviso"));
                break;
            case Caixa::Atencao:
                kdv::ui::showMessage(MsgIcon::Warning, QStringLiteral("Atenção"), texto);
                break;
            case Caixa::Alerta:
                kdv::ui::showMessage(MsgIcon::Warning, QStringLiteral("Alerta"), texto);
                break;
        }
        // foco is the widget's object name, unlike the column names that controle takes. Renaming
        // the widget silently loses the focus, as findChild then returns null.
        if (*c.foco)
            kdv::controls::FocaControle(findChild<QWidget*>(QLatin1String(c.foco)));
        return false;
    }
    // Reached only when the whole table above has passed. A registered step without verifica is
    // skipped, and one that refuses ends the save with no further message from here.
    for (const auto& passo : kdv::contingency::passosRegistrados())
        if (passo.verifica && !passo.verifica(*this))
            return false;
    // An empty tolerance is stored as none.
    if (textoDe(*this, "vlToleranciaAtraso").isEmpty() && QueryPri->isActive() &&
        QueryPri->rowCount() > 0) {
        if (!editando())
            QueryPri->edit();
        // Zero is the lowest value the tolerance check accepts, so the stored row passes the same
        // check on the next save.
        QueryPri->fieldByName(QStringLiteral("vlToleranciaAtraso")).setValue(0);
    }
    return true;
}

// The path of a save is: checks, the operator's confirmation, PostRegistro, then the window read
// again. True is returned only when the transaction was committed; a refusal, a declined question
// or nothing to save gives false.
bool TfrmCadContingencia::salva() {
    EditaRegraAtual();
    RegraSalva = false;
    // A caller that wants no question sets SemConfirmacao beforehand. The guard below puts the
    // mode back to Ocioso on every way out, so the choice holds for one save.
    if (ModoSalvar == ModoSalvarRegra::Ocioso)
        ModoSalvar = ModoSalvarRegra::ComConfirmacao;
    // Both begin with the rule as it stands now. PostRegistro moves CdUltimaRegraSalva on to the
    // key the post may have drawn, which a new rule does not have yet.
    CdRegraInicioSalva = CdUltimaRegraSalva = regraAtual();
    setUpdatesEnabled(false);
    const auto fim = qScopeGuard([this] {
        setUpdatesEnabled(true);
        ModoSalvar = ModoSalvarRegra::Ocioso;
    });
    if (!PermiteSalvar() || !verificaRegra())
        return false;

    // A QPointer turns null if the widget is destroyed while the save runs, so depoisDeSalvar can
    // test it instead of touching freed memory.
    QPointer<QWidget> foco = QApplication::focusWidget();
    // Takes the focus away from the field being typed in. A line edit emits editingFinished when
    // it loses the focus, so whatever hangs on that signal runs before the changes are looked at.
    pbSalva->setFocus();
    const bool ultima = !QueryPri->isActive() || QueryPri->rowCount() == 0 ||
                        QueryPri->recNo() >= QueryPri->rowCount();
    const int marcador = regraAtual();
    QueryPri->disableControls();
    auto liberaControles = qScopeGuard([this] { QueryPri->enableControls(); });

    if (editando() && QueryPri->fieldByName(QStringLiteral("flRevisaRegraAE")).isNull())
        QueryPri->fieldByName(QStringLiteral("flRevisaRegraAE")).setValue(0);
    if (!GetModificado()) {
        kdv::ui::showMessage(MsgIcon::Information, QStringLiteral("Informa??o"),
                             QStringLiteral("N?o h? opera??es a consolidar!!!"));
        return false;
    }
    // SemConfirmacao skips the question and also the required-field check that comes before it.
    // Otherwise a missing required field leaves this false and the question is not asked.
    bool segue = ModoSalvar == ModoSalvarRegra::SemConfirmacao;
    if (!segue && kdv::controls::VerificaCamposObrigatorios(this))
        segue = ConfirmaSimNao(regraNova() ? QStringLiteral("Confirma INCLUSÃO?")
                                           : QStringLiteral("Confirma ALTERAÇÃO?"),
                               QStringLiteral("Confirmação")) == MsgButton::Yes;
    if (editando()) {
        // The first entry of these combos means nothing chosen, so stored values sit one below the
        // index: index 0 or -1 stores null, index 1 stores 0, index 2 stores 1.
        const auto combo = [this](const char* coluna, QComboBox* c) {
            QueryPri->fieldByName(QLatin1String(coluna))
                .setValue(c->currentIndex() <= 0 ? QVariant() : QVariant(c->currentIndex() - 1));
        };
        combo("flBloqueiaVeicPossuiIE", cmbBloqueiaVeicPossuiIE);
        combo("flPermiteEnvioCMD", cmbPermiteEnvioCMD);
    }
    if (!segue) {
        ProdutosIncluidos = ProdutosRemovidos = TranspIncluidas = TranspRemovidas = false;
        return false;
    }
    const bool gravou = PostRegistro();
    // The controls must be live again before the window is read anew below. The guard is dismissed
    // first so that one disableControls is answered by one enableControls.
    liberaControles.dismiss();
    QueryPri->enableControls();
    // After a failed write nothing is reloaded, which leaves the operator's entries in place for
    // another try.
    if (gravou)
        depoisDeSalvar(foco, ultima, marcador);
    return gravou;
}

// After a written save: the dates and the rules of the chosen date read again, on the rule
// just saved.
void TfrmCadContingencia::depoisDeSalvar(QWidget* foco, bool ultima, int marcador) {
    Q_UNUSED(ultima);
    Q_UNUSED(marcador);
    // Kept as text because the list of dates is about to be loaded again and an index might then
    // point at another date.
    const QString data = cmbData->currentText().trimmed();
    {
        // Silences the combo while its list and selection change, so that the single explicit
        // cmbDataClick below does the loading, after the block has ended.
        const QSignalBlocker bloqueio(cmbData);
        CarregaDatasVigencia();
        const int i = cmbData->findText(data);
        if (i >= 0)
            cmbData->setCurrentIndex(i);
    }
    if (cmbData->currentIndex() >= 0)
        cmbDataClick();
    if (foco && foco->isVisible() && foco->isEnabled())
        kdv::controls::FocaControle(foco);
    // Reading the date again may leave the cursor on another rule. The saved key brings it back,
    // and a key of 0 means there is none to look for.
    if (CdUltimaRegraSalva > 0 && QueryPri->isActive() && regraAtual() != CdUltimaRegraSalva)
        QueryPri->locate({QStringLiteral("cdGerRiscoCli")}, {CdUltimaRegraSalva});
}

// A rule not written yet: being inserted, or posted early by a list that needed its key.
bool TfrmCadContingencia::regraNova() const {
    // The state covers a row still being inserted, the update status one that was posted but not
    // yet applied. A save whose transaction rolled back therefore still counts as an inclusion on
    // the next try.
    return QueryPri->state() == DataSetState::Insert ||
           (QueryPri->isActive() && QueryPri->rowCount() > 0 &&
            QueryPri->updateStatus() == kdv::data::UpdateStatus::Inserted);
}

// Gathers what the later steps need before anything is written: the notice's recipient, the
// product lists and the tracking type warning. It then settles a few dependent fields and hands
// over to gravaRegra.
bool TfrmCadContingencia::PostRegistro() {
    const bool nova = regraNova();
    QString destinatario, tipoTexto;
    auto consulta =
        std::make_unique<DataSet>(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
    // Runs on every way out. The product lists serve one save only, yet must last until gravaRegra
    // has returned because gravaAviso reads the names. The key is read this late because a new
    // rule gets it during the post.
    const auto limpeza = qScopeGuard([&] {
        ListaCodProdutos.clear();
        ListaNomeProdutos.clear();
        if (QueryPri->isActive() && QueryPri->rowCount() > 0)
            CdUltimaRegraSalva =
                int(QueryPri->fieldByName(QStringLiteral("cdGerRiscoCli")).asInteger());
    });
    // On success the address row stays in consulta, so the caller must read it before another
    // query reuses that dataset.
    const auto comunica = [&](const QVariant& tipo, bool soAtivo) {
        return kdv::SelectSQL(
                   *consulta,
                   QStringLiteral("SELECT dsEmailComunicaRegra FROM TipoRastreamento (NOLOCK) "
                                  "WHERE cdTpRastreamento = :CD AND flComunicaRegra = 1") +
                       (soAtivo ? QStringLiteral(" AND flativo = 1") : QString()),
                   Params{{QStringLiteral("CD"), tipo}}) &&
               !consulta->isEmpty();
    };
    // Reads the type as the database holds it, not as the window shows it. An invalid variant
    // means the query failed or the rule is not stored yet; a stored null comes back as 0, so
    // callers can tell the two apart.
    const auto tipoArmazenado = [&]() -> QVariant {
        if (!kdv::SelectSQL(*consulta,
                            QStringLiteral("SELECT cdTipoRastreamento FROM GerRiscoCli (NOLOCK) "
                                           "WHERE cdGerRiscoCli = :CD"),
                            Params{{QStringLiteral("CD"), regraAtual()}}) ||
            consulta->isEmpty())
            return {};
        const QVariant v = consulta->field(0)->value();
        return v.isNull() ? QVariant(0) : v;
    };

    const QVariant tipo = lkpTipoRastreamento->keyValue();
    if (!tipo.isNull()) {
        // A type picked in the window must be active to bring a recipient. The stored type in the
        // branch below is accepted even when inactive.
        if (comunica(tipo, true)) {
            destinatario = consulta->field(0)->asString().trimmed();
            tipoTexto = lkpTipoRastreamento->currentText();
        }
    } else if (regraAtual() > 0) {
        const QVariant armazenado = tipoArmazenado();
        if (armazenado.toInt() > 0 && comunica(armazenado, false)) {
            destinatario = consulta->field(0)->asString().trimmed();
            tipoTexto = QStringLiteral("NÃO DEFINIDO");
        }
    }

    TipoRastrAlterado = false;
    // A new rule has no stored type to compare with, so the flag stays false for it.
    if (marcado("flRastr") && !nova) {
        const QVariant armazenado = tipoArmazenado();
        // Stored 0 against 3 in the window counts as altered, 3 against 3 does not, and a stored 2
        // counts as altered even when it has not changed. Without a stored row nothing is
        // concluded.
        if (armazenado.isValid())
            TipoRastrAlterado =
                armazenado.toInt() !=
                    QueryPri->fieldByName(QStringLiteral("cdTipoRastreamento")).asInteger() ||
                armazenado.toInt() == 2;
    }
    // Column 1 holds the code and column 0 the name. Rows without a code are left out of both
    // lists, which keeps the two lists matched by index. Row 0 is not a product.
    for (int r = 1; r < sgDst->rows(); ++r) {
        QString codigo = sgDst->cell(1, r).trimmed();
        if (codigo.isEmpty())
            continue;
        ListaCodProdutos << std::move(codigo);
        ListaNomeProdutos << sgDst->cell(0, r);
    }
    // Asked before any field is touched or posted, so stopping here leaves the rule as the
    // operator had it.
    if (!avisoTipoRastreamento())
        return false;

    if (GetModificado()) {
        if (!editando())
            QueryPri->edit();
        if (!ckbClienteUtilizaRotaDinam->isChecked())
            QueryPri->fieldByName(QStringLiteral("flPermiteReconstrucaoAut")).setValue(0);
        // Written from the box as 1 or 0, so an untouched box does not leave a null in the row.
        QueryPri->fieldByName(QStringLiteral("flPontoApoioFixoGR"))
            .setValue(marcado("flPontoApoioFixoGR") ? 1 : 0);
        // The distance goes together with the permission: with the box off, an old distance must
        // not stay in the row.
        if (!marcado("flPermiteReconstrucaoAut"))
            QueryPri->fieldByName(QStringLiteral("vlDistanciaReconRotaAut")).clear();
    }
    const bool alterada = GetModificado();
    const bool rastr = marcado("flRastr");
    // Without a recipient there is no notice. With one, any change is enough; failing that, an
    // altered type or a new rule needs flRastr ticked and at least one product. This only decides,
    // and the row is queued by the Aviso step inside the transaction.
    enviaAviso_ =
        !destinatario.isEmpty() &&
        (alterada || ((TipoRastrAlterado || nova) && rastr && !ListaNomeProdutos.isEmpty()));
    const bool ok = gravaRegra(nova, destinatario, tipoTexto);
    // A failed save leaves the window marked as changed, so pbNovoClick still asks before dropping
    // the entries.
    Modificado = !ok;
    return ok;
}

// The tracking type the rule's products suggest, when one differs from the rule's: the
// operator goes on ("&Sim") or stops the save.
bool TfrmCadContingencia::avisoTipoRastreamento() {
    if (ListaCodProdutos.isEmpty())
        return true;
    // The codes travel as one text parameter, such as "12,15,20", and the server function splits
    // them again.
    const QString codigos = ListaCodProdutos.join(QLatin1Char(','));
    DataSet tipos(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
    // If the types cannot be read, the warning is skipped and the save goes on.
    if (!kdv::SelectSQL(tipos,
                        QStringLiteral("SELECT DISTINCT cdTpRastreamento FROM Produtos (NOLOCK) "
                                       "WHERE cdprod IN (SELECT * FROM dbo.f_SplitChar(:CODIGOS, "
                                       "',')) AND cdTpRastreamento IS NOT NULL AND "
                                       "cdTpRastreamento <> 0"),
                        Params{{QStringLiteral("CODIGOS"), codigos}}))
        return true;
    const kdv::data::Field& daRegra = QueryPri->fieldByName(QStringLiteral("cdTipoRastreamento"));
    std::unique_ptr<TfrmCadContingNewAvisoTpRastr> aviso;  // made when a type differs
    for (tipos.first(); !tipos.eof(); tipos.next()) {
        const kdv::data::Field* t = tipos.field(0);
        // With type 3 on the rule and types 3 and 5 on its products, 3 is passed over and 5 leads
        // to the warning. A rule with no type differs from whatever the products suggest.
        if (t->isNull() || (!daRegra.isNull() && t->asInteger() == daRegra.asInteger()))
            continue;
        if (!aviso)
            aviso = std::make_unique<TfrmCadContingNewAvisoTpRastr>();
        // When the window has nothing to show for the codes, the next type is tried.
        if (!aviso->PreparaAviso(codigos))
            continue;
        // The first warning shown decides the save, so the operator is asked at most once however
        // many types differ.
        return kdv::ui::ModalRunner::current().run(*aviso) == TfrmCadContingNewAvisoTpRastr::Sim;
    }
    return true;
}

// Works in two stages: the post, which checks and completes the row, and then the steps in one
// transaction. True means committed; on false nothing from the steps remains in the database.
bool TfrmCadContingencia::gravaRegra(bool nova, const QString& destinatario,
                                     const QString& tipoTexto) {
    // The post runs its checks and draws a new rule's key (committed at once) before the save's
    // transaction opens.
    try {
        if (editando())
            QueryPri->post();
    } catch (const kdv::data::Abort&) {
        // Abort comes from a check that has already spoken to the operator, so no error box is
        // added, unlike for other exceptions.
        janelaClienteSemGravacao();
        return false;
    } catch (const std::exception& e) {
        kdv::MostraErroBanco(e);
        janelaClienteSemGravacao();
        return false;
    }

    // The sequence here is not the running order: the registered steps are added behind these and
    // the whole list is then sorted by ordem.
    std::vector<Passo> passos = {
        {OG::Linha,
         {},
         [this, nova](kdv::db::Connection&) {
             // The row is applied while its pending state is kept, and commitUpdates clears that
             // state only after the database commit. Clearing it here would lose the changes from
             // the window if a later step rolled back.
             QueryPri->applyUpdatesKept();
             GravaAuditoriaAplicada(nova);
         },
         [this] { QueryPri->commitUpdates(); }},
        {OG::Aviso,
         [this] { return enviaAviso_; },
         [this, destinatario, tipoTexto](kdv::db::Connection& banco) {
             gravaAviso(banco, destinatario, tipoTexto);
         },
         {}},
        {OG::RemocaoIntervalo,
         [this] { return removeIntervalo_; },
         [this](kdv::db::Connection& banco) { gravaRemocaoIntervalo(banco); },
         {}},
        {OG::JanelaCliente,
         [this] { return semIntervaloRastreamento(); },
         [this](kdv::db::Connection& banco) { gravaJanelaCliente(banco); },
         {}},
    };
    for (const auto& p : kdv::contingency::passosRegistrados()) {
        Passo passo{p.ordem, {}, {}, {}};
        // The registered functions want the window, so each is wrapped to supply it. An empty one
        // must stay unwrapped: the wrapper would test as set and then throw bad_function_call when
        // called.
        if (p.pendente)
            passo.pendente = [this, f = p.pendente] { return f(*this); };
        if (p.grava)
            passo.grava = [this, f = p.grava](kdv::db::Connection& b) { f(*this, b); };
        if (p.confirmado)
            passo.confirmado = [this, f = p.confirmado] { f(*this); };
        if (p.falha)
            passo.falha = [this, f = p.falha](const std::exception& e) { f(*this, e); };
        passos.push_back(std::move(passo));
    }
    // The stable sort keeps steps with equal numbers in list order: the window's own first, then
    // the others as registered.
    std::stable_sort(passos.begin(), passos.end(),
                     [](const Passo& a, const Passo& b) { return a.ordem < b.ordem; });

    // Every step receives this same connection. A write made through another one would escape the
    // rollback.
    kdv::db::Connection& banco = kdv::db::Connection::named(QStringLiteral("db"));
    int atual = 0;
    std::function<void(const std::exception&)> falhaAtual;
    try {
        banco.beginTransaction();
        for (const Passo& passo : passos) {
            if (passo.pendente && !passo.pendente())
                continue;
            atual = passo.ordem;
            falhaAtual = passo.falha;
            if (passo.grava)
                passo.grava(banco);
        }
        // A failing commit is not the last step's fault, so its handler is dropped. atual keeps
        // its value and still selects between the inclusion message and the database error.
        falhaAtual = {};
        banco.commit();
    } catch (const std::exception& e) {
        // The exception may come from beginTransaction itself, when there is nothing to roll back.
        // The rollback precedes the messages so that no transaction stays open while a box waits
        // for the operator.
        if (banco.inTransaction())
            banco.rollback();
        // One reaction at most: the step's own handler, else the inclusion message, else the
        // database error. An Abort that reaches the last case stays silent.
        if (falhaAtual)
            falhaAtual(e);
        else if (kdv::contingency::passoDaInclusao(atual))
            MsgAviso(kErroInclusao, QStringLiteral("Erro"));
        else if (!dynamic_cast<const kdv::data::Abort*>(&e))
            kdv::MostraErroBanco(e);
        return false;
    }
    // Kept outside the try block, since from here the data is committed and can no longer be
    // rolled back.
    for (const Passo& passo : passos)
        if (passo.confirmado)
            passo.confirmado();
    ProdutosIncluidos = ProdutosRemovidos = TranspIncluidas = TranspRemovidas =
        EmbarcadoresAlterados = false;
    RegraSalva = true;
    return true;
}

// A refused post writes nothing of the rule; a rule without window still gives the customer's
// window to the monitorings under none, on its own.
void TfrmCadContingencia::janelaClienteSemGravacao() {
    if (!semIntervaloRastreamento())
        return;
    try {
        gravaJanelaCliente(kdv::db::Connection::named(QStringLiteral("db")));
    } catch (const std::exception& e) {
        kdv::MostraErroBanco(e);
    }
}

// The tracking team's notice: a key drawn once on the save's connection, the row queued only
// with a key above 0.
void TfrmCadContingencia::gravaAviso(kdv::db::Connection& banco, const QString& destinatario,
                                     const QString& tipoTexto) {
    QList<kdv::db::ProcParam> chave{{QStringLiteral("Campo"), QStringLiteral("CDEMAIL")},
                                    {QStringLiteral("inc"), 1}};
    const kdv::db::ProcResult r = banco.callProcedure(QStringLiteral("BuscaID;1"), chave);
    // A call that brings back no result set or no row counts as key 0.
    const int cdEmail = r.resultSets.isEmpty() || r.resultSets.first().rows.isEmpty()
                            ? 0
                            : r.resultSets.first().rows.first().value(0).toInt();
    // Returning instead of throwing lets the rule be saved even when its notice cannot be
    // numbered.
    if (cdEmail <= 0)
        return;
    // The names are free text placed inside HTML, where an angle bracket or ampersand would
    // otherwise be taken as markup.
    const auto html = [](const QString& t) { return t.toHtmlEscaped(); };
    // The names as one comma text (quoted where a name needs it), then ", " between them.
    QStringList nomes;
    for (const QString& n : ListaNomeProdutos) {
        QString nome = n;
        // The names Milho and Oleo Cru become Milho, "Oleo Cru". A quote inside a name is doubled
        // before the outer quotes go on; doing it afterwards would double those too.
        if (nome.contains(QLatin1Char(' ')) || nome.contains(QLatin1Char(',')) ||
            nome.contains(QLatin1Char('"')))
            nome = QLatin1Char('"') + nome.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                   QLatin1Char('"');
        nomes << nome;
    }
    const QString produtos =
        nomes.join(QLatin1Char(',')).replace(QLatin1Char(','), QStringLiteral(", ")).trimmed();
    const QString corpo =
        QStringLiteral(
            "<p><b>Atenção!</b><p/><p><b>Verifique as alterações/inclusões "
            "abaixo:</b></p><br><p><b>Cliente: </b>") +
        html(cmbCli->currentText()) + QStringLiteral("</p>") +
        QStringLiteral("<p><b>Regra GR: </b>") + html(edtDsNomeRegra->text().trimmed()) +
        QStringLiteral("</p>") + QStringLiteral("<p><b>Produtos da regra: </b>") + html(produtos) +
        QStringLiteral("</p>") + QStringLiteral("<p><b>Usuário criação/alteração regra: </b>") +
        html(kdv::NomeOperador()) + QStringLiteral("</p>");
    // The message is only queued here, dated by the database server's clock rather than the
    // workstation's.
    banco.execute(
        QStringLiteral("INSERT INTO EnvioEmail (cdEmail, dsDe, dsPara, dsAssunto, dtIncl, "
                       "flSituacao, dsTexto, dsModulo, CdOp, flFormato, vlQtdeEnvio) VALUES "
                       "(:CDEMAIL, :DSDE, :DSPARA, :DSASSUNTO, GETDATE(), :FLSITUACAO, :DSTEXTO, "
                       ":DSMODULO, :CDOP, :FLFORMATO, :VLQTDEENVIO)"),
        Params{{QStringLiteral("CDEMAIL"), cdEmail},
               {QStringLiteral("DSDE"), kdv::Parametros().value(kChaveRemetente).trimmed()},
               {QStringLiteral("DSPARA"), destinatario},
               {QStringLiteral("DSASSUNTO"),
                QStringLiteral("Ativação/alteração de regra com rastreamento ") + tipoTexto},
               {QStringLiteral("FLSITUACAO"), 0},
               {QStringLiteral("DSTEXTO"), corpo},
               {QStringLiteral("DSMODULO"), QStringLiteral("Quintar")},
               {QStringLiteral("CDOP"), kdv::CodigoUsuario()},
               {QStringLiteral("FLFORMATO"), QStringLiteral("1")},
               {QStringLiteral("VLQTDEENVIO"), QStringLiteral("3")}});
}

// Completes and checks the row on its way to the post. The base class and the defaults go first,
// then the date, the key and the return-rule test. Throwing Abort refuses the post, and gravaRegra
// catches it.
void TfrmCadContingencia::QueryPriBeforePost() {
    TfrmCadBaseIP1::QueryPriBeforePost();
    kdv::contingency::aplicaPadroesPost(*QueryPri);
    if (cmbData->currentText().trimmed().isEmpty())
        cmbData->setEditText(kdv::DataHoraServidor().date().toString(kFormatoData));
    const QDate data = QDate::fromString(cmbData->currentText().trimmed(), kFormatoData);
    // The start of the chosen day is compared with the server's present time: today passes at any
    // hour, because its midnight is already past, and tomorrow is refused.
    if (data.isValid() && data.startOfDay() > kdv::DataHoraServidor()) {
        Mensagem(QStringLiteral("Data de vigência não pode ser superior ? data atual."), 1);
        kdv::controls::FocaControle(cmbData);
        throw kdv::data::Abort();
    }
    // verificaRegra makes this check too, but a post started by one of the lists does not pass
    // through salva.
    if (marcado("flNPermAEcomAE") && textoDe(*this, "vlQtViagSimultaneas").isEmpty()) {
        MsgAviso(QStringLiteral("Campo quantidade deve ser preenchido."), QStringLiteral("Aviso"));
        kdv::controls::FocaControle(controle(QStringLiteral("vlQtViagSimultaneas")));
        throw kdv::data::Abort();
    }
    kdv::data::Field& chave = QueryPri->fieldByName(QStringLiteral("cdGerRiscoCli"));
    // Either null leads here. After a failed key draw the date is already filled and only the key
    // is missing, so testing the date alone would let the next try post without a key.
    if (QueryPri->fieldByName(QStringLiteral("dtVigencia")).isNull() || chave.isNull()) {
        QueryPri->fieldByName(QStringLiteral("dtVigencia")).setValue(data.startOfDay());
        QueryPri->fieldByName(QStringLiteral("CdCli")).setValue(CdCliente);
        // A key already drawn by a refused post is kept.
        if (chave.isNull()) {
            const int cd =
                kdv::lib::BuscaID(QStringLiteral("CONTADOR"), QStringLiteral("CDGERRISCOCLI"));
            // Keys start at 1, so anything lower means the counter gave none. The key field stays
            // null and the next post draws again.
            if (cd < 1) {
                Mensagem(QStringLiteral("Não foi possível gerar o código da regra."), 2);
                throw kdv::data::Abort();
            }
            chave.setValue(cd);
        }
        // Only nulls are filled, so boxes the operator has already ticked keep their value.
        for (const char* coluna : kZeroNaPrimeiraGravacao)
            if (kdv::data::Field& f = QueryPri->fieldByName(QLatin1String(coluna)); f.isNull())
                f.setValue(0);
        // Unlike the flags above, this one starts switched on.
        if (kdv::data::Field& f = QueryPri->fieldByName(QStringLiteral("flAlertaParada"));
            f.isNull())
            f.setValue(1);
    }
    // A customer may have one return rule per date among those with flSituacao 1. The rule's own
    // key is excluded so that saving it again does not clash with itself. This must follow the key
    // draw: in SQL, comparing with a null key would match no row and hide a real clash.
    if (QueryPri->fieldByName(QStringLiteral("flRegraRetorno")).asInteger() == 1) {
        auto q = std::make_unique<DataSet>(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
        kdv::SelectSQL(*q,
                       QStringLiteral("SELECT DSNOMEREGRA FROM GerRiscoCli (NOLOCK) WHERE CdCli = "
                                      ":CDCLI AND DTVIGENCIA = :DTVIGENCIA AND flSituacao = 1 AND "
                                      "flRegraRetorno = 1 AND CDGERRISCOCLI <> :CD"),
                       Params{{QStringLiteral("CDCLI"),
                               QueryPri->fieldByName(QStringLiteral("CdCli")).value()},
                              {QStringLiteral("DTVIGENCIA"),
                               QueryPri->fieldByName(QStringLiteral("dtVigencia")).value()},
                              {QStringLiteral("CD"), chave.value()}});
        if (q->isActive() && !q->isEmpty()) {
            Mensagem(QStringLiteral("A regra ") + q->field(0)->asString() +
                         QStringLiteral(" está definida como \"Regra de retorno\", não é "
                                        "possível cadastrar uma nova regra."),
                     1);
            cmbRegrasDaVigencia->setKeyValue(chave.value());
            throw kdv::data::Abort();
        }
    }
}

// Prepares an empty rule without writing it: the row stays in insert until the save posts it.
// Pending changes are offered to the operator first, and backing out there leaves the window as it
// was.
void TfrmCadContingencia::pbNovoClick() {
    if (Modificado && !ConfirmaAlteracoes())
        return;
    if (!SQLSelect.isEmpty())
        kdv::SelectSQL(*QueryPri, SQLSelect);
    // With dates in the list the operator has to choose one. An empty list is the customer's first
    // rule date, handled below by adding today.
    if (cmbData->count() > 0 && cmbData->currentText().trimmed().isEmpty()) {
        MsgAviso(QStringLiteral("Campo 'Data de vig?ncia' deve ser preenchido."),
                 QStringLiteral("Aviso"));
        kdv::controls::FocaControle(cmbData);
        return;
    }
    if (cmbData->count() == 0) {
        // The server's date is used because QueryPriBeforePost compares against the server's
        // clock; a workstation running ahead would otherwise propose a date that gets refused.
        cmbData->addItem(kdv::DataHoraServidor().date().toString(kFormatoData));
        cmbData->setCurrentIndex(0);
        cmbDataClick();
    }
    // An insert needs an open dataset, and the steps above may not have opened it.
    if (!QueryPri->isActive())
        QueryPri->open();
    QueryPri->insert();
    // Deleting from the bottom up keeps the remaining indexes valid: with 4 rows it removes 3, 2
    // and 1 and leaves row 0.
    for (int r = sgDst->rows() - 1; r >= 1; --r)
        sgDst->deleteRow(r);
    kdv::controls::FocaControle(edtDsNomeRegra);
}

void TfrmCadContingencia::pbExcluiClick() {
    if (!PermiteExcluir)
        return;
    if (ConfirmaSimNao(QStringLiteral("Confirma exclusão da regra selecionada?"),
                       QStringLiteral("Confirmação")) != MsgButton::Yes)
        return;
    // Taken before the delete and the reload, which can move the cursor.
    const int marcador = regraAtual();
    DataSet exclusao(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
    QueryPri->disableControls();
    const auto libera = qScopeGuard([this] { QueryPri->enableControls(); });
    // The delete goes straight to the database and not through QueryPri. If it fails, the rule and
    // its unsaved changes stay in the window.
    if (!kdv::ExecuteSQL(exclusao,
                         QStringLiteral("Delete from gerRiscoCli where cdGerRiscoCli = :CD"),
                         Params{{QStringLiteral("CD"), marcador}}))
        return;
    // The rule is gone: what was pending on it goes with it.
    QueryPri->cancelUpdates();
    Modificado = false;
    cmbDataClick();
    if (marcador > 0 && QueryPri->isActive())
        QueryPri->locate({QStringLiteral("cdGerRiscoCli")}, {marcador});
}
