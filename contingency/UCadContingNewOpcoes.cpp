// The rule's settings whose controls react to each other or to the customer: tracking against
// phone monitoring and logistics trips (with the suppressed-alert lists), the AE parameters'
// key rules and clamps, the dynamic route, the insurance type with its insurer or DDR, the
// check list and the position rate typed out of range.

#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>

#include "contingency/ListasRegra.h"
#include "contingency/UCadContingNew.h"
#include "core/forms/RegisterCommon.h"
#include "core/lib/UErroBanco.h"
#include "core/lib/USQL.h"
#include "core/lib/UServicoCliente.h"
#include "platform/base/MessageService.h"
#include "platform/controls/DBCheckBox.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/ExitCheck.h"
#include "platform/controls/GridHelpers.h"
#include "platform/controls/InputFilters.h"
#include "platform/controls/PageEnabling.h"
#include "platform/controls/StringGrid.h"
#include "platform/controls/TwoListPicker.h"
#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/forms/PublishedFields.h"
#include "platform/forms/WindowRegistry.h"

using kdv::data::DataSet;
using kdv::data::DataSetState;
using kdv::db::Params;
using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;

namespace {

// What leaving an edit does to its value.
enum class Saida {
    ZeroSeVazio,  // empty: the column becomes 0 (when null)
    Ate99,        // 100 or more: "99"; below 0: "1"; not a number: empty
    Distancia,    // above 100000: 100000; then below 100 or empty: 100
    Km,           // below 1: 1; above 999: 999
};

// The numeric edits whose exit rules and lengths repeat. Their keys are the digits (the column
// table's filter), so signs never reach them.
struct RegraEdit {
    // The column name is also the name under which montaOpcoesServico finds the edit, so a new
    // entry in the table needs a control of that name.
    const char* coluna;
    int tamanho;
    Saida saida;
};

constexpr RegraEdit kRegrasEdits[] = {
    {"vlToleranciaAtraso", 2, Saida::ZeroSeVazio},
    {"vlTempoMaxPermanencia", 2, Saida::Ate99},
    {"vlBloqVeicSemTempMin", 2, Saida::Ate99},
    {"vlDistanciaReconRotaAut", 6, Saida::Distancia},
    {"vlParadaKmOrig", 6, Saida::Km},
    {"vlParadaKmDest", 6, Saida::Km},
};

// The dynamic-route boxes with the edit each one opens (none for the fixed points).
struct OpcaoRota {
    // Box and edit go by their column names. A null edit has to be tested for wherever the table
    // or opcoesRota_ is walked.
    const char* caixa;
    const char* edit;
    bool paradaKm;  // a stop allowed within the edit's kilometres of the origin or destination
};

constexpr OpcaoRota kOpcoesRota[] = {
    {"flPermiteReconstrucaoAut", "vlDistanciaReconRotaAut", false},
    {"flPermiteParadasKmOrigem", "vlParadaKmOrig", true},
    {"flPermiteParadasKmDestino", "vlParadaKmDest", true},
    {"flPontoApoioFixoGR", nullptr, false},
};

constexpr int kPPMMaximo = 32767;  // vlIntervMonitBloq is a small integer
constexpr int kDistanciaPadrao = 1000;
constexpr int kKmPadrao = 100;

// In the tolerance edit only the typed characters, Backspace, Tab and Delete do anything: the
// caret keys are swallowed.
class SoCaracteres : public QObject {
public:
    // The edit is passed as the owner, so the filter is destroyed together with it.
    explicit SoCaracteres(QObject* dono) : QObject(dono) {}

protected:
    // Returning true swallows the key, returning false lets the edit have it. Events other than
    // key presses go to the base class.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress)
            return QObject::eventFilter(o, e);
        auto* k = static_cast<QKeyEvent*>(e);
        switch (k->key()) {
            case Qt::Key_Backspace:
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
            case Qt::Key_Delete:
                return false;
            default:
                break;
        }
        // Paste is tested apart because one of its shortcuts, Shift+Insert, carries no text and
        // would be swallowed by the rule below.
        if (k->matches(QKeySequence::Paste))
            return false;
        // Arrows, Home and End carry no text and stop here; digits and other typed characters go
        // on to the edit.
        return k->text().isEmpty();
    }
};

// A value longer than the edit is shown cut; leaving it reads the whole value.
QString textoDeSaida(const QLineEdit* edit, const kdv::data::Field* campo) {
    // With a length of 2 and a stored 125 the edit shows "12". The whole "125" is returned, so
    // that leaving the edit turns it into 99 instead of accepting 12. Once the user has typed
    // something that 125 does not start with, the typed text counts.
    if (campo && !campo->isNull()) {
        const QString inteiro = campo->asString().trimmed();
        if (inteiro.size() > edit->maxLength() && inteiro.startsWith(edit->text()))
            return inteiro;
    }
    return edit->text().trimmed();
}

// The rule window's part that wires the options at its creation and shows them for each rule.
class ParteOpcoes : public kdv::contingency::ParteListaRegra {
public:
    void monta(TfrmCadContingencia& janela) override { janela.montaOpcoesServico(); }
    void carrega(TfrmCadContingencia& janela, int) override { mostra(janela); }
    void habilita(TfrmCadContingencia&, const kdv::contingency::DireitosRegra&, bool) override {}
    void reinicia(TfrmCadContingencia& janela) override { mostra(janela); }

private:
    // Used both when a rule is loaded and when the window is reset, so the controls follow the row
    // in the same way in either case.
    static void mostra(TfrmCadContingencia& janela) {
        janela.ControleCamposRotaDinamica();
        janela.dbrgTipoSeguroChange();
    }
};

}  // namespace

namespace kdv::contingency {

void registraOpcoesServico() {
    // The static flag lets this be called again without registering a second part, which would
    // connect every handler twice.
    static bool feito = false;
    if (feito)
        return;
    feito = true;
    registraParteLista({.ordem = 90, .momentos = Momento::Movimento, .fabrica = [] {
                            return std::make_unique<ParteOpcoes>();
                        }});
}

}  // namespace kdv::contingency

// An Abort ends an operation silently, so it gets no message. For the other errors TrataExcecoes
// changes just the title of the box, not its text.
void TfrmCadContingencia::TrataExcecao(const std::exception& erro) {
    if (dynamic_cast<const kdv::data::Abort*>(&erro))
        return;
    if (TrataExcecoes)
        kdv::ui::showMessage(MsgIcon::Error, QStringLiteral("Atenção"), kdv::MensagemDoErro(erro));
    else
        kdv::ui::showMessage(MsgIcon::Error, kdv::ui::applicationTitle(),
                             kdv::MensagemDoErro(erro));
}

// Wires the handlers once for the life of the window. They read the current row when they run, so
// nothing here depends on which rule is loaded.
void TfrmCadContingencia::montaOpcoesServico() {
    // Every handler here ends in the window's own error handling.
    const auto trata = [this](std::function<void()> acao) {
        // Gives back a new callable that owns its copy of the action, so it can outlive the loop
        // pass or the scope in which it was made. Without the try, an exception would pass through
        // Qt's signal delivery, which does not support it.
        return [this, acao = std::move(acao)] {
            try {
                acao();
            } catch (const std::exception& e) {
                TrataExcecao(e);
            }
        };
    };
    // Both lookups give null when the control is missing or of another class, and the callers
    // below use the result untested. The names must therefore match existing controls.
    const auto caixa = [this](const char* coluna) {
        return qobject_cast<QCheckBox*>(controle(QLatin1String(coluna)));
    };
    const auto edit = [this](const char* coluna) {
        return qobject_cast<kdv::controls::DBEdit*>(controle(QLatin1String(coluna)));
    };

    // clicked is sent for the user's clicks and not for setChecked. That lets these handlers
    // untick each other's boxes without setting off one another.
    connect(caixa("flMonitFone"), &QCheckBox::clicked, this,
            trata([this] { ckMonitFonePropertiesChange(); }));
    // The order matters: the first call settles tracking and the alert lists, the second may then
    // ask the user and take the logistics choice back.
    connect(caixa("flViagemLogistica"), &QCheckBox::clicked, this, trata([this] {
                ckMonitFonePropertiesChange();
                ckLogisticaClick();
            }));
    connect(caixa("flRastr"), &QCheckBox::clicked, this,
            trata([this] { ckRastrPropertiesChange(); }));
    for (const char* c : {"flNPermAEcomAE", "flCriarAEIniciada"})
        connect(caixa(c), &QCheckBox::clicked, this, trata([this] { cbxflNPermAEcomAEClick(); }));

    // The AE parameters and route edits: their exit rules.
    for (const RegraEdit& r : kRegrasEdits) {
        kdv::controls::DBEdit* e = edit(r.coluna);
        // This is the limit that textoDeSaida compares with the stored value to see whether the
        // edit shows it cut.
        e->setMaxLength(r.tamanho);
        const QString coluna = QLatin1String(r.coluna);
        const Saida saida = r.saida;
        kdv::controls::ExitCheck::install(e, [this, trata, e, coluna, saida](QWidget*&) {
            trata([this, e, coluna, saida] {
                // Without a row there is no column to correct, and putting the data set into edit
                // state would have nothing to work on.
                if (!QueryPri->isActive() || QueryPri->rowCount() == 0)
                    return;
                const QString texto = textoDeSaida(e, QueryPri->findField(coluna));
                switch (saida) {
                    case Saida::ZeroSeVazio:
                        if (texto.isEmpty()) {
                            if (!editando())
                                QueryPri->edit();
                            if (QueryPri->fieldByName(coluna).isNull())
                                QueryPri->fieldByName(coluna).setValue(0);
                        }
                        break;
                    case Saida::Ate99: {
                        if (texto.isEmpty())
                            break;
                        bool ok = false;
                        const long long v = texto.toLongLong(&ok);
                        // "150" becomes "99", "-3" becomes "1", text that is no number becomes
                        // empty and "7" stays. The first test has to be !ok, because v is 0 after
                        // a failed conversion.
                        const QString novo = !ok        ? QString()
                                             : v >= 100 ? QStringLiteral("99")
                                             : v < 0    ? QStringLiteral("1")
                                                        : texto;
                        if (novo != texto) {
                            e->setText(novo);
                            // The link is written as well, since setText changes just what the
                            // edit shows. An empty text goes to the column as null.
                            e->dataLink().write(novo.isEmpty() ? QVariant() : QVariant(novo));
                        }
                        break;
                    }
                    case Saida::Distancia: {
                        // The leading zero makes an empty text read as 0, so it falls into the
                        // lower limit. 250000 becomes 100000 and is then not below 100, while 40
                        // becomes 100; text and column are set together each time.
                        long long v = (QStringLiteral("0") + texto).toLongLong();
                        if (v > 100000) {
                            v = 100000;
                            e->setText(QStringLiteral("100000"));
                            LimitaValorCampo(coluna, v);
                        }
                        if (v < 100 || texto.isEmpty()) {
                            e->setText(QStringLiteral("100"));
                            LimitaValorCampo(coluna, 100);
                        }
                        break;
                    }
                    case Saida::Km: {
                        // An empty text converts to 0 and so becomes 1, and 5000 becomes 999. Here
                        // the column alone is written.
                        const long long v = texto.toLongLong();
                        if (v < 1)
                            LimitaValorCampo(coluna, 1);
                        else if (v > 999)
                            LimitaValorCampo(coluna, 999);
                        break;
                    }
                }
            })();
            // These rules correct the value instead of refusing it, so the result is true on every
            // path.
            return true;
        });
    }

    // Tolerance: no caret keys, no context menu, nothing but an integer pasted.
    auto* tolerancia = edit("vlToleranciaAtraso");
    // With the context menu gone, pasting is left to the keyboard, where IntegerPasteCheck looks
    // at it.
    tolerancia->setContextMenuPolicy(Qt::NoContextMenu);
    tolerancia->installEventFilter(new SoCaracteres(tolerancia));
    kdv::controls::IntegerPasteCheck::install(tolerancia);

    // The position rate is refused where it is typed when the column cannot hold it.
    auto* ppm = edit("vlIntervMonitBloq");
    // The filter returns the text the edit is to take. 32767 passes; 40000 gives the message and
    // the column's present value comes back in its place. Text that is no integer passes
    // unchanged, as this filter judges the size alone.
    ppm->setInputFilter([ppm](const QString& texto) {
        bool ok = false;
        const long long v = texto.trimmed().toLongLong(&ok);
        if (!ok || v <= kPPMMaximo)
            return texto;
        kdv::ui::showMessage(MsgIcon::Error, QStringLiteral("Aten??o"),
                             QStringLiteral("Valor PPM fora do intervalo permitdo!"));
        const kdv::data::Field* campo = ppm->dataLink().field();
        return campo ? campo->asString() : QString();
    });

    // Dynamic route.
    connect(caixa("flPermiteReconstrucaoAut"), &QCheckBox::clicked, this, trata([this, edit] {
                auto* distancia = edit("vlDistanciaReconRotaAut");
                // Ticking the box proposes 1000 each time, replacing an earlier distance. The
                // column gets it only while the row is being edited; otherwise the edit alone
                // shows it.
                if (marcado("flPermiteReconstrucaoAut")) {
                    distancia->setEnabled(true);
                    distancia->setText(QString::number(kDistanciaPadrao));
                    if (editando())
                        QueryPri->fieldByName(QStringLiteral("vlDistanciaReconRotaAut"))
                            .setValue(kDistanciaPadrao);
                } else {
                    distancia->clear();
                    distancia->setEnabled(false);
                }
            }));
    for (const OpcaoRota& o : kOpcoesRota)
        if (o.paradaKm)
            connect(caixa(o.caixa), &QCheckBox::clicked, this,
                    trata([this, c = o.caixa, e = o.edit, edit] {
                        // The captured names are pointers to the table's string literals, which
                        // last as long as the program, so the handler may use them long after the
                        // loop.
                        HabilitaParadaKm(marcado(c), edit(e), QLatin1String(e));
                    }));
    kdv::forms::connectGuarded(btnAreaRisco, this, [this] { btnAreaRiscoClick(); });

    // Insurance: the insurer of the customer's policy, or one of its DDRs.
    QueryApolice = new DataSet(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"), this);
    QueryApolice->setObjectName(QStringLiteral("QueryApolice"));
    QueryDDR = new DataSet(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"), this);
    QueryDDR->setObjectName(QStringLiteral("QueryDDR"));
    // A notification without a field is ignored. Because just flTipoSeguro is let through, the
    // writes to cdSeg and cdCliEmbarcadorDDR in dbrgTipoSeguroChange do not call it again.
    connect(QueryPri, &DataSet::dataChanged, this, [this, trata](kdv::data::Field* campo) {
        if (campo &&
            campo->fieldName().compare(QLatin1String("flTipoSeguro"), Qt::CaseInsensitive) == 0)
            trata([this] { dbrgTipoSeguroChange(); })();
    });

    // Check list.
    kdv::forms::connectGuarded(btLimparChecklist, this, [this] { btLimparChecklistClick(); });

    // The temperature request applies to tracked and to logistics trips.
    connect(pg, &QTabWidget::currentChanged, this, [this](int indice) {
        // Worked out each time the page is shown, so boxes changed on another tab take effect on
        // arrival. The edit's parent is switched, which takes everything inside that parent with
        // it.
        if (pg->widget(indice)->objectName() == QLatin1String("tsParametros"))
            controle(QStringLiteral("vlTempoSolicitaTemperatura"))
                ->parentWidget()
                ->setEnabled(marcado("flRastr") || marcado("flViagemLogistica"));
    });
}

// Phone monitoring and logistics trips exclude tracking. Nothing happens outside an edit, so
// showing a rule does not change it.
void TfrmCadContingencia::ckMonitFonePropertiesChange() {
    if (!editando())
        return;
    if (marcado("flMonitFone") || marcado("flViagemLogistica"))
        QueryPri->fieldByName(QStringLiteral("flrastr")).setValue(0);
    qobject_cast<QCheckBox*>(controle(QStringLiteral("flRastr")))->setChecked(false);
    // findChild gives null while the picker does not exist, and the alert lists are then left out.
    auto* alertas = findChild<kdv::controls::TwoListPicker*>(QStringLiteral("pkAlertas"));
    if (marcado("flViagemLogistica") && alertas) {
        // A logistics rule starts with every alert suppressed inside and outside risk areas.
        for (int alvo : {0, 1})
            kdv::controls::MoveLinhasGrid(*alertas->source(), *alertas->target(alvo), {0, 1}, 1,
                                          true, false);
        alertas->updateCounters();
    }
}

// The counterpart of ckMonitFonePropertiesChange: choosing tracking switches the two other kinds
// off. The tracking column and its box are set once more at the end, so both stand at 1 whatever
// the two writes before set off.
void TfrmCadContingencia::ckRastrPropertiesChange() {
    if (editando() && QueryPri->fieldByName(QStringLiteral("flrastr")).asInteger() == 1) {
        QueryPri->fieldByName(QStringLiteral("flmonitfone")).setValue(0);
        QueryPri->fieldByName(QStringLiteral("flViagemLogistica")).setValue(0);
        lkpTipoRastreamento->setEnabled(true);
        QueryPri->fieldByName(QStringLiteral("flrastr")).setValue(1);
        qobject_cast<QCheckBox*>(controle(QStringLiteral("flRastr")))->setChecked(true);
    }
    auto* alertas = findChild<kdv::controls::TwoListPicker*>(QStringLiteral("pkAlertas"));
    if (marcado("flRastr") && alertas) {
        // Both suppressed lists are emptied back into the source, which undoes what choosing
        // logistics did.
        for (int alvo : {0, 1})
            kdv::controls::MoveLinhasGrid(*alertas->target(alvo), *alertas->source(), {0, 1}, 1,
                                          true, true);
        alertas->updateCounters();
    }
}

// Three options of the tracking tab do not go with a logistics trip. If any is ticked the user is
// asked, and a yes clears them and saves the rule row; with none ticked, or with logistics
// unticked, there is nothing to ask.
void TfrmCadContingencia::ckLogisticaClick() {
    const char* const opcoes[] = {"flAlertaParada", "flGeraVeicParadoSBloq", "flAlertaIgnicaoLig"};
    bool alguma = false;
    for (const char* c : opcoes)
        alguma = alguma || marcado(c);
    if (!marcado("flViagemLogistica") || !alguma)
        return;
    QString lista;
    if (marcado("flAlertaParada"))
        lista += QStringLiteral("   Gera parada indevida;");
    // The line break is added even when the option before it is not listed, so each option keeps
    // its own line in the question.
    lista += QLatin1Char('\r');
    if (marcado("flGeraVeicParadoSBloq"))
        lista += QStringLiteral("   Parada sem bloqueio;");
    lista += QLatin1Char('\r');
    if (marcado("flAlertaIgnicaoLig"))
        lista += QStringLiteral("   Gera Ignição ligada");
    const QString pergunta =
        QStringLiteral("A(s) opção(ões) :\r") + lista + QLatin1Char('\r') +
        QStringLiteral(
            "da aba Rastreamento esta(ão) marcada(as), alterando a viagem para "
            "log?stica. ") +
        QStringLiteral("Esta opção(ões) sera(ão) desmarcada(as), deseja continuar?");
    if (Confirma(pergunta, QStringLiteral("Atenção!"), 1) != MsgButton::Yes) {
        // Column and box are both set back, because the row may not be in edit state and then the
        // box is all that can be changed.
        if (editando())
            QueryPri->fieldByName(QStringLiteral("flViagemLogistica")).setValue(0);
        qobject_cast<QCheckBox*>(controle(QStringLiteral("flViagemLogistica")))->setChecked(false);
        return;
    }
    // The rule row alone is written at once, with the post's own checks.
    QueryPri->disableControls();
    // The guard switches the controls on again on every way out, including the rethrow below.
    // Without it a failed save would leave the window cut off from its data.
    const auto libera = qScopeGuard([this] { QueryPri->enableControls(); });
    if (!editando())
        QueryPri->edit();
    for (const char* c : opcoes)
        QueryPri->fieldByName(QLatin1String(c)).setValue(0);
    QueryPri->fieldByName(QStringLiteral("flViagemLogistica")).setValue(1);
    // Read before the post, which takes the row out of the Insert state. The audit needs to know
    // whether the row was new.
    const bool nova = QueryPri->state() == DataSetState::Insert;
    QueryPri->post();
    kdv::db::Connection& banco = kdv::db::Connection::named(QStringLiteral("db"));
    banco.beginTransaction();
    try {
        // The row and its audit record share one transaction, so neither is stored without the
        // other. The applied changes stay pending in the data set until commitUpdates, so after a
        // rollback they are still there.
        QueryPri->applyUpdatesKept();
        GravaAuditoriaAplicada(nova);
        banco.commit();
    } catch (...) {
        // The transaction may already have ended, for instance through the error itself, and a
        // rollback would then fail and hide the first exception.
        if (banco.inTransaction())
            banco.rollback();
        throw;
    }
    // Comes after the commit: from here on the data set treats the row as stored and forgets the
    // pending change.
    QueryPri->commitUpdates();
}

// The number of simultaneous trips counts only while flNPermAEcomAE is ticked. Unticking clears
// the column, ticking fills an empty one with 1 and keeps a present value such as 3. The row goes
// into edit state either way.
void TfrmCadContingencia::cbxflNPermAEcomAEClick() {
    auto* quantidade = qobject_cast<QLineEdit*>(controle(QStringLiteral("vlQtViagSimultaneas")));
    kdv::data::Field* campo = QueryPri->findField(QStringLiteral("vlQtViagSimultaneas"));
    const bool limita = marcado("flNPermAEcomAE");
    quantidade->setEnabled(limita);
    quantidade->setReadOnly(!limita);
    if (!campo)
        return;
    if (!editando())
        QueryPri->edit();
    if (!limita)
        campo->clear();
    else if (campo->isNull())
        campo->setValue(1);
    else
        campo->setValue(campo->value());
}

void TfrmCadContingencia::ControleCamposRotaDinamica() {
    if (!QueryPri->isActive())
        return;
    // The controls are looked up once and kept, since this method runs on every move between
    // rules. The pairs stand in the order of kOpcoesRota, with a null edit for the box that has
    // none.
    if (opcoesRota_.empty())
        for (const OpcaoRota& o : kOpcoesRota)
            opcoesRota_.emplace_back(
                qobject_cast<QCheckBox*>(controlePorNome(QLatin1String(o.caixa))),
                o.edit ? controlePorNome(QLatin1String(o.edit)) : nullptr);
    // Run on every move: the tab's own enabling is left to wait until it is shown.
    const bool dinamica = ckbClienteUtilizaRotaDinam->isChecked();
    for (const auto& [caixa, edit] : opcoesRota_) {
        kdv::controls::setEnabledIfChanged(caixa, dinamica);
        if (edit) {
            kdv::controls::setEnabledIfChanged(edit->parentWidget(), dinamica);
            kdv::controls::setEnabledIfChanged(edit, dinamica);
        }
    }
    // While a rule is being inserted the button stays off, because the risk-area window is opened
    // for the code of an existing rule.
    btnAreaRisco->setEnabled(dinamica && (QueryPri->state() == DataSetState::Browse ||
                                          QueryPri->state() == DataSetState::Edit));
    // Without a dynamic route the boxes that open an edit are unticked and the two stop columns
    // are set to 0. Outside an edit the row is left as it is, so looking at a rule does not alter
    // it.
    if (!dinamica && editando()) {
        for (const auto& [caixa, edit] : opcoesRota_)
            if (edit)
                caixa->setChecked(false);
        QueryPri->fieldByName(QStringLiteral("flPermiteParadasKmOrigem")).setValue(0);
        QueryPri->fieldByName(QStringLiteral("flPermiteParadasKmDestino")).setValue(0);
    }
    // This pass has to come last. The first loop enables every edit by the route alone, and the
    // boxes may have been unticked since; here an edit whose box is off is closed again.
    for (const auto& [caixa, edit] : opcoesRota_)
        if (edit && !marcada(caixa))
            kdv::controls::setEnabledIfChanged(edit, false);
}

// Opens or closes one kilometre edit along with its box. Closing it during an edit empties both
// the text and the column, so no distance stays behind for an option that is off.
void TfrmCadContingencia::HabilitaParadaKm(bool ligado, QLineEdit* edit, const QString& coluna) {
    edit->setEnabled(ligado);
    kdv::data::Field& campo = QueryPri->fieldByName(coluna);
    if (ligado) {
        // A new rule always gets 100. In an existing one 100 is set only when the column is null,
        // so a stored 40 survives the box being ticked again.
        if (QueryPri->state() == DataSetState::Insert ||
            (QueryPri->state() == DataSetState::Edit && campo.isNull())) {
            edit->setText(QString::number(kKmPadrao));
            campo.setValue(kKmPadrao);
        }
    } else if (editando()) {
        edit->clear();
        campo.clear();
    }
}

// Writes the limit straight to the column, opening the edit first if need be. Adjusting the text
// in the edit is left to the caller.
void TfrmCadContingencia::LimitaValorCampo(const QString& coluna, long long valor) {
    if (!editando())
        QueryPri->edit();
    QueryPri->fieldByName(coluna).setValue(valor);
}

// Fits the insurance combo to the row's type: the insurer of the customer's policy for 0, the
// customer's DDRs for any other value. During an edit it also empties the column of the kind not
// chosen, so a rule does not keep both.
void TfrmCadContingencia::dbrgTipoSeguroChange() {
    if (!QueryPri->isActive() || QueryPri->rowCount() == 0)
        return;
    const kdv::data::Field& tipo = QueryPri->fieldByName(QStringLiteral("flTipoSeguro"));
    // A null type is not a policy, so a rule without a type gets the DDR list.
    const bool apolice = !tipo.isNull() && tipo.asInteger() == 0;
    // Chosen only for a DDR; set once (each switch costs the combo and its list a relayout).
    cbSelSeguRegra->setEnabled(!apolice);
    // Moving between rules of one kind keeps the lookup already read for the customer.
    const QString lista = (apolice ? QStringLiteral("apolice:") : QStringLiteral("ddr:")) +
                          QString::number(CdCliente);
    // For customer 15 the key is "apolice:15" or "ddr:15". A change of either part asks for a new
    // read and a new binding of the combo; an equal key skips both.
    const bool ler = listaSeguro_ != lista;
    listaSeguro_ = lista;
    if (apolice) {
        if (ler) {
            kdv::SelectSQL(
                *QueryApolice,
                QStringLiteral("SELECT C.cdseg, P.dsnome, C.dtValidadeApolice FROM CLIENTE C "
                               "(NOLOCK) INNER JOIN CADASTROPFJ P (NOLOCK) ON P.cdpfj = C.cdseg "
                               "WHERE C.cdCli = :CDCLI ORDER BY P.dsnome"),
                Params{{QStringLiteral("CDCLI"), CdCliente}});
            // The list changes before its text: the text of one list cannot read the other.
            cbSelSeguRegra->setListText({});
            cbSelSeguRegra->setListSource(QueryApolice, QStringLiteral("cdseg"),
                                          QStringLiteral("dsnome"));
            cbSelSeguRegra->setListText([](const kdv::data::RecordView& r) {
                return r.value(QStringLiteral("dsnome")).toString().trimmed() + QLatin1Char(' ') +
                       r.value(QStringLiteral("dtValidadeApolice"))
                           .toDateTime()
                           .date()
                           .toString(QStringLiteral("dd/MM/yyyy"));
            });
            cbSelSeguRegra->setDataSource(QueryPri, QStringLiteral("cdSeg"));
        }
        // Only during an edit: moving between rules also comes through here and must not change
        // them.
        if (editando()) {
            // The combo is disabled for a policy, so the insurer is filled in here from the first
            // row of the list, or with 0 when the customer has none.
            const bool temSeguradora = QueryApolice->isActive() && !QueryApolice->isEmpty();
            QueryPri->fieldByName(QStringLiteral("cdCliEmbarcadorDDR")).clear();
            QueryPri->fieldByName(QStringLiteral("cdSeg"))
                .setValue(temSeguradora ? QueryApolice->fieldByName(QStringLiteral("cdseg")).value()
                                        : QVariant(0));
        }
        return;
    }
    if (ler) {
        kdv::SelectSQL(
            *QueryDDR, QStringLiteral("EXEC SpCliEmbarcadorDDRLista :CDDDR, :CDCLI"),
            Params{{QStringLiteral("CDDDR"), QVariant()}, {QStringLiteral("CDCLI"), CdCliente}});
        cbSelSeguRegra->setListText({});
        cbSelSeguRegra->setListSource(QueryDDR, QStringLiteral("cdCliEmbarcadorDDR"),
                                      QStringLiteral("dsDDR"));
        cbSelSeguRegra->setListText([](const kdv::data::RecordView& r) {
            // The parts are joined as shipper, insurer, description and expiry in dd/MM/yyyy form,
            // with " | " between them. An empty part keeps its place.
            QStringList partes;
            for (const char* c : {"Embarcador", "Seguradora", "dsDDR"})
                partes << r.value(QLatin1String(c)).toString().trimmed();
            partes << r.value(QStringLiteral("dtValidadeDDR"))
                          .toDateTime()
                          .date()
                          .toString(QStringLiteral("dd/MM/yyyy"));
            return partes.join(QStringLiteral(" | "));
        });
        cbSelSeguRegra->setDataSource(QueryPri, QStringLiteral("cdCliEmbarcadorDDR"));
    }
    // The insurer column is emptied, while cdCliEmbarcadorDDR is left for the user to choose in
    // the combo.
    if (editando())
        QueryPri->fieldByName(QStringLiteral("cdSeg")).clear();
}

void TfrmCadContingencia::btnAreaRiscoClick() {
    // Made as a plain window, then run modally.
    kdv::forms::Form* areas =
        kdv::forms::WindowRegistry::create(QStringLiteral("TFrmAreaRiscoConting"), this);
    // No window comes back when none can be created under that name, and the click then does
    // nothing.
    if (!areas)
        return;
    // The window is released on every way out, also when loading it throws. deleteLater waits for
    // the event loop, so events still queued for it do no harm.
    const auto libera = qScopeGuard([areas] { areas->deleteLater(); });
    kdv::forms::setWindowField(areas, "CdCliente", CdCliente);
    kdv::forms::setWindowField(areas, "NomeCliente", cmbCli->currentText());
    kdv::forms::setWindowField(areas, "CdGerRiscoCli", regraAtual());
    kdv::forms::setWindowField(areas, "NomeRegra",
                               QueryPri->fieldByName(QStringLiteral("dsNomeRegra")).asString());
    // Called by name once the four fields are set. The method must be known to Qt's meta-object
    // system, otherwise the call just returns false.
    QMetaObject::invokeMethod(areas, "CarregaRegra");
    kdv::ui::ModalRunner::current().run(*areas);
}

void TfrmCadContingencia::btLimparChecklistClick() {
    if (!PermiteAlterar)
        return;
    if (!editando())
        QueryPri->edit();
    // The column becomes null, not 0, so the rule is back to having no choice for the check list.
    QueryPri->fieldByName(QStringLiteral("flValidaCheckList")).clear();
}

void TfrmCadContingencia::HabilitaCheckList(int cdCli) {
    // Either right is enough, together with service 29 of the customer. The rights are tested
    // first, so without them the service is not looked up at all.
    const bool checkList =
        (PermiteAlterar || PermiteExcluir) && kdv::ClientePossuiServico(cdCli, 29);
    controle(QStringLiteral("flValidaCheckList"))->setEnabled(checkList);
    btLimparChecklist->setEnabled(checkList);
}
