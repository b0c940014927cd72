/*
 * Ties check boxes of the customer window to the numbers and flags that depend on them. A table
 * pairs a box with its number edit; mostraPares sets the pairs from the row, and clique applies a
 * pair's rule when the operator clicks or a bound box shows another value. The tab object's monta
 * connects these rules, the exit checks, the key filters and the group rules, and has to run
 * before its other methods because it stores the window they use. The shared state is the QueryCli
 * row, which the rules put into edit before they change it.
 */
#include "customers/ParametrosViagem.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <functional>
#include <optional>

#include "core/lib/USQL.h"
#include "customers/AbaCliente.h"
#include "customers/UCadCli.h"
#include "platform/controls/DBCheckBox.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/ExitCheck.h"
#include "platform/controls/FormHelpers.h"
#include "platform/controls/InputFilters.h"
#include "platform/data/DataSet.h"

namespace kdv::customers {

namespace {

using data::DataSet;
using data::DataSetState;

// clang-format off
const ParChaveNumero kPares[] = {
    {RegraPar::SemSinal, "ckBloqueioSemSinal", "hrVerificaUltimaPosicaoVeic",
     Marcacao::MaiorQueZero, HabilitaNaCarga::MarcadaComDireito, nullptr, false},
    {RegraPar::PrevisaoInicio, "ckBloqueioDtIniAE", "qtdeDiasBloqueioDtIniAE",
     Marcacao::MaiorQueZero, HabilitaNaCarga::Marcada, nullptr, false},
    {RegraPar::Tolerancia, "ckToleranciaAtraso", "vlToleranciaAtraso",
     Marcacao::MaiorQueZero, HabilitaNaCarga::Marcada, "0", false},
    {RegraPar::Simultaneas, "flNPermAEcomAE", "vlQtViagSimultaneas",
     Marcacao::Ligada, HabilitaNaCarga::Marcada, nullptr, false},
    {RegraPar::RetirarGrid, "ckRetirarVeiculo", "qtDiasManterMonit",
     Marcacao::MaiorQueZero, HabilitaNaCarga::MarcadaComDireito, nullptr, true},
    {RegraPar::CancelaDocumentos, "FLPERMITECANCELARDOC", "QTDIASCANCELARDOC",
     Marcacao::Ligada, HabilitaNaCarga::Nunca, nullptr, true},
    {RegraPar::CancelaDocumentos, "flPermiteCancelarDocNovo", "qtDiasCancelarDocNovo",
     Marcacao::Ligada, HabilitaNaCarga::Nunca, nullptr, true},
    {RegraPar::Permanencia, "ckTempoMaxPermanencia", "vlTempoMaxPermanencia",
     Marcacao::NaoNulo, HabilitaNaCarga::Marcada, nullptr, false},
    {RegraPar::IntervaloTemperatura, "ckTempoEntreTemperaturas", "vlTempoMaxEntreTemperaturas",
     Marcacao::NaoNulo, HabilitaNaCarga::Marcada, nullptr, false},
};
// clang-format on

const QString kPrevisaoVazia = QStringLiteral(
    "O campo 'Bloqueio na emissão da autorização de embarque pela previsão de início' não pode "
    "ser vazio, valor mínimo é 1.");
const QString kPrevisaoZero = QStringLiteral(
    "O campo 'Bloqueio na emissão da autorização de embarque pela previsão de início' não pode "
    "ser zero, valor mínimo é 1.");

// The numbers whose typed "+", "-", "*" and "/" are dropped.
const char* const kSemOperadores[] = {"vlPPMPadrao",
                                      "vlIntervMonitBloq",
                                      "qtDiasManterMonit",
                                      "vlToleraParada",
                                      "vlQtViagSimultaneas",
                                      "vlDistanciaReconRotaAut",
                                      "vlCercaEletronica",
                                      "QTDIASCANCELARDOC",
                                      "qtDiasCancelarDocNovo",
                                      "vlTempoMaxPermanencia",
                                      "vlTempoMaxEntreTemperaturas",
                                      "vlToleranciaAtraso",
                                      "BriefFrota_NumeroVezes",
                                      "BriefFrota_RefazerAposDias",
                                      "BriefAgregado_NumeroVezes",
                                      "BriefAgregado_RefazerAposDias",
                                      "BriefTerceiro_NumeroVezes",
                                      "BriefTerceiro_RefazerAposDias"};

// Prefixes of the briefing columns: the full name comes from adding a suffix, as in BriefFrota +
// _NumeroVezes.
const char* const kBriefings[] = {"BriefFrota", "BriefAgregado", "BriefTerceiro"};

// An insert counts as editing, so a new row is written to directly and edit() is not called on it.
bool editando(const DataSet& ds) {
    return ds.state() == DataSetState::Edit || ds.state() == DataSetState::Insert;
}

// The first row of an empty set may still be in insert while the set reports itself empty, hence
// the test of the state.
bool temLinha(const DataSet& ds) {
    return ds.isActive() && (!ds.isEmpty() || ds.state() == DataSetState::Insert);
}

// Without a row the result is a null QVariant, which callers read as 0 through toInt and as an
// empty text through toString.
QVariant valorDe(const TfrmCadCliente& j, const char* coluna) {
    return temLinha(*j.QueryCli) ? j.QueryCli->fieldByName(QLatin1String(coluna)).value()
                                 : QVariant();
}

// Gives nullptr when the column's control is not a line edit. ajusta tests for that;
// textoDoNumero, monta and the exit checks use the result directly, so their columns need an edit
// in the window.
QLineEdit* editDe(const TfrmCadCliente& j, const char* coluna) {
    return qobject_cast<QLineEdit*>(j.controle(QLatin1String(coluna)));
}

// Same contract as editDe, for check boxes: the group rules call isChecked on the result without a
// test.
QCheckBox* marcaDe(const TfrmCadCliente& j, const char* coluna) {
    return qobject_cast<QCheckBox*>(j.controle(QLatin1String(coluna)));
}

// Sets a column of the row, putting it into edit first; nothing without a row.
void define(TfrmCadCliente& j, const char* coluna, const QVariant& valor) {
    if (!temLinha(*j.QueryCli))
        return;
    data::Field& f = j.QueryCli->fieldByName(QLatin1String(coluna));
    // Compared as text, so a stored "1" equals the number 1. Null and 0 are different values:
    // clearing a column that holds 0 is a change.
    const bool igual =
        valor.isNull() ? f.isNull() : !f.isNull() && f.value().toString() == valor.toString();
    // Leaving here keeps a row that is only being browsed out of edit when nothing would change.
    if (igual)
        return;
    if (!editando(*j.QueryCli))
        j.QueryCli->edit();
    if (valor.isNull())
        f.clear();
    else
        f.setValue(valor);
}

// Sets a number and its edit together (the edit shows the text even when the column has no row).
void ajusta(TfrmCadCliente& j, const char* coluna, const QVariant& valor) {
    define(j, coluna, valor);
    if (QLineEdit* e = editDe(j, coluna)) {
        const QString texto = valor.isNull() ? QString() : valor.toString();
        if (e->text() != texto) {
            // Signals are held back so that correcting the text does not run the slots that listen
            // for typing.
            const QSignalBlocker b(e);
            e->setText(texto);
        }
    }
}

// The number in an edit: a value of the row longer than the edit takes is shown cut, and read
// whole.
QString textoDoNumero(const TfrmCadCliente& j, const char* coluna) {
    QLineEdit* e = editDe(j, coluna);
    const QString texto = e->text().trimmed();
    const QVariant v = valorDe(j, coluna);
    // With an edit of 2 characters, a stored 1234 is shown as 12. The shown text equals the cut
    // value, so 1234 is returned; once the operator types 15 the two differ and 15 is returned.
    if (!v.isNull() && v.toString().size() > e->maxLength() &&
        v.toString().left(e->maxLength()) == texto)
        return v.toString();
    return texto;
}

// Module 0 passes without the Parametros right; other modules need it.
bool direito018(const TfrmCadCliente& j) {
    return j.Direitos[DireitoCliente::Parametros] || j.CodModulo == 0;
}

// For changes made by code: it records that there is something to save, and the save button still
// stays off when the window may not be edited.
void marcaModificado(TfrmCadCliente& j) {
    j.Modificado = true;
    j.pbSalva->setEnabled(j.podeEditar());
}

void foca(QWidget* w) {
    // Waits for the event loop, so the focus moves after the click that asked for it has been
    // handled. The edit is the timer's context, so the call is dropped if the edit is destroyed
    // first, and the enabled state is tested again because it may have changed meanwhile.
    QTimer::singleShot(0, w, [w] {
        if (w->isEnabled())
            forms::guarded([w] { controls::FocaControle(w); });
    });
}

// The whole trimmed text has to be a number: "12a", an empty text and a value too large for long
// long all give nullopt, while "-3" gives -3 and is left to the caller's range test.
std::optional<long long> inteiro(const QString& texto) {
    bool ok = false;
    const long long v = texto.trimmed().toLongLong(&ok);
    return ok ? std::optional<long long>(v) : std::nullopt;
}

// The tolerance edit takes digits, Backspace and Delete; it cannot be pasted into, and a
// clipboard whose text is not a whole number is emptied when a paste is tried.
class SemColagem : public QObject {
public:
    // The edit is the parent and so owns the filter; whoever creates it keeps no pointer. The
    // context menu is switched off because its paste entry would not come through as a key press.
    explicit SemColagem(QLineEdit* e) : QObject(e) {
        e->setContextMenuPolicy(Qt::NoContextMenu);
        e->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* ev) override {
        if (ev->type() != QEvent::KeyPress)
            return false;
        auto* k = static_cast<QKeyEvent*>(ev);
        if (k->matches(QKeySequence::Paste)) {
            static const QRegularExpression numero(QStringLiteral("^[+-]?\\d+$"));
            QClipboard* c = QApplication::clipboard();
            if (!numero.match(c->text()).hasMatch())
                c->clear();
            // The paste is swallowed in both cases: a clipboard holding "12" keeps its text, but
            // nothing reaches the edit.
            return true;
        }
        const QString t = k->text();
        // Keys without text, such as the arrows, pass, and so do Tab and Backtab, without which
        // the operator could not leave the edit by keyboard.
        if (t.isEmpty() || k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete ||
            k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)
            return false;
        return !(t.size() == 1 && t.at(0).isDigit());
    }
};

// The tab's behaviour for one window. The controls belong to the window; this object keeps a
// pointer to it and supplies the rules that the signals call.
class AbaParametrosViagem : public AbaCliente {
public:
    void monta(TfrmCadCliente& j) override {
        janela_ = &j;
        // The lambdas keep a reference to p beyond the loop. That holds because paresChaveNumero
        // spans a static array; a temporary list here would leave them dangling.
        for (const ParChaveNumero& p : paresChaveNumero()) {
            QCheckBox* ck = chaveDe(j, p);
            QLineEdit* numero = editDe(j, p.numero);
            if (p.marcacao == Marcacao::Ligada) {
                auto* db = qobject_cast<controls::DBCheckBox*>(ck);
                QObject::connect(db, &QCheckBox::clicked, numero,
                                 [this, &p] { roda([&] { clique(p, true); }); });
                // A bound box also changes when the row is shown, without a click. The false
                // passed here tells clique so, which keeps the operator's defaults from being
                // written while browsing.
                QObject::connect(db, &controls::DBCheckBox::fieldShown, numero,
                                 [this, &p] { roda([&] { clique(p, false); }); });
            } else {
                QObject::connect(ck, &QCheckBox::clicked, numero,
                                 [this, &p] { roda([&] { clique(p, true); }); });
            }
            // For these pairs a 0 becomes 1. When clique unticks ckRetirarVeiculo with 30 in the
            // edit, the text goes to 0 and then, from the event loop, to 1.
            if (p.zeroMostraUm)
                QObject::connect(numero, &QLineEdit::textChanged, numero,
                                 [numero](const QString& t) {
                                     if (t == QLatin1String("0"))
                                         QTimer::singleShot(0, numero, [numero] {
                                             // Tested again because the text may have changed
                                             // between the signal and the timer.
                                             if (numero->text() == QLatin1String("0")) {
                                                 const QSignalBlocker b(numero);
                                                 numero->setText(QStringLiteral("1"));
                                             }
                                         });
                                 });
        }
        // "Ajustar dados da coleta após início da viagem" runs the grid rule too.
        QObject::connect(marcaDe(j, "flAjustaColetaInicioViag"), &QCheckBox::clicked,
                         j.ckRetirarVeiculo,
                         [this] { roda([this] { clique(par(RegraPar::RetirarGrid), true); }); });

        montaSaidas(j);
        montaTeclas(j);
        montaGrupos(j);
    }

    // Brings the enabled states in line with the row just loaded, since these depend on several
    // columns together.
    void clienteCarregado(TfrmCadCliente& j, int cdCli) override {
        AtualizaRotaDinamica();
        for (const char* b : kBriefings)
            HabilitaBriefing(b);
        // The tab page is found by its visible caption, so changing the caption disconnects this
        // rule. A customer without a code yet (cdCli 0) gets the page disabled, even with the
        // right; in module 0 the page is left as it is.
        if (j.CodModulo > 0)
            for (int i = 0; i < j.PCCliente->count(); ++i)
                if (j.PCCliente->tabText(i) == QLatin1String("Expirados"))
                    j.PCCliente->widget(i)->setEnabled(j.Direitos[DireitoCliente::Expirados] &&
                                                       cdCli > 0);
    }

    void antesPost(TfrmCadCliente&) override {
        // Runs while the row can still be changed, so the numbers of a switched-off briefing go to
        // the database as null.
        for (const char* b : kBriefings)
            HabilitaBriefing(b);
    }

private:
    // A handler's escape ends in the error box.
    static void roda(const std::function<void()>& f) { forms::guarded(f); }

    // Returns the first pair with the rule. CancelaDocumentos has two pairs, so this lookup cannot
    // tell them apart, and a rule absent from kPares would reach the unreachable mark, which is
    // undefined behaviour.
    static const ParChaveNumero& par(RegraPar r) {
        for (const ParChaveNumero& p : paresChaveNumero())
            if (p.regra == r)
                return p;
        Q_UNREACHABLE();
    }

    // The click rule of a pair; `operador`: the operator's click, otherwise a bound box showing
    // another value of its flag.
    void clique(const ParChaveNumero& p, bool operador) {
        TfrmCadCliente& j = *janela_;
        QCheckBox* ck = chaveDe(j, p);
        QLineEdit* numero = editDe(j, p.numero);
        const bool marcado = ck->isChecked();
        DataSet& cli = *j.QueryCli;
        switch (p.regra) {
            case RegraPar::SemSinal:
                if (!j.clienteEditavel())
                    return;
                if (marcado) {
                    // The number comes from the row, not from what the edit last showed; a null
                    // column gives an empty text.
                    numero->setText(valorDe(j, p.numero).toString());
                } else if (j.codigoAtual() > 0) {
                    // Unticked is stored as 0 by the save: the row waits for it.
                    if (!editando(cli))
                        cli.edit();
                    numero->setText(QStringLiteral("0"));
                    marcaModificado(j);
                }
                numero->setEnabled(marcado && direito018(j));
                if (marcado)
                    foca(numero);
                return;
            case RegraPar::PrevisaoInicio:
                // The row goes into edit first, so the number set below lands in an open row.
                // Without a row, define does nothing and the enabled state is all that changes.
                if (temLinha(cli) && !editando(cli))
                    cli.edit();
                numero->setEnabled(marcado);
                if (marcado) {
                    DataSet q(data::ConnectionFamily::Bde, QStringLiteral("db"));
                    if (SelectSQL(q, QStringLiteral("SELECT qtdeDiasMaiorDtIniAE FROM PARAM "
                                                    "(NOLOCK)")) &&
                        !q.isEmpty()) {
                        const QVariant dias =
                            q.fieldByName(QStringLiteral("qtdeDiasMaiorDtIniAE")).value();
                        // The suggested number comes from PARAM: 5 there gives 5, a null gives 1.
                        // If the query fails or finds no line, the column keeps what it had.
                        define(j, p.numero, dias.isNull() ? QVariant(1) : dias);
                    }
                } else {
                    define(j, p.numero, QVariant());
                }
                return;
            case RegraPar::Tolerancia:
                numero->setEnabled(marcado);
                if (!temLinha(cli))
                    return;
                // Unticked stores 0. Ticked turns 0 or null into 1, because a 0 would show the box
                // unticked on the next load; a number such as 15 is kept.
                if (!marcado)
                    define(j, p.numero, 0);
                else if (valorDe(j, p.numero).toInt() == 0)
                    define(j, p.numero, 1);
                // Closes the edit, whether define opened it just now or it was already open, so
                // this click ends with the row posted. A row being browsed whose value did not
                // change is not posted.
                if (editando(cli))
                    cli.post();
                return;
            case RegraPar::Simultaneas:
                numero->setEnabled(marcado);
                // Showing a row stops here with just the edit's state adjusted. The column is
                // written after a click on a row in edit: null when unticked, 1 when ticked with
                // no number yet.
                if (!operador || !editando(cli))
                    return;
                if (!marcado)
                    define(j, p.numero, QVariant());
                else if (valorDe(j, p.numero).isNull())
                    define(j, p.numero, 1);
                return;
            case RegraPar::RetirarGrid:
                if (marcado) {
                    numero->setText(valorDe(j, p.numero).toString());
                } else if (j.codigoAtual() > 0) {
                    // The click of flAjustaColetaInicioViag comes through here too, with
                    // ckRetirarVeiculo unchanged, so an unticked box puts the row into edit and
                    // marks it modified on that click as well.
                    if (j.clienteEditavel() && !editando(cli))
                        cli.edit();
                    numero->setText(QStringLiteral("0"));
                    marcaModificado(j);
                }
                numero->setEnabled(marcado && direito018(j));
                return;
            case RegraPar::CancelaDocumentos:
                // mostraPares leaves these edits disabled after a load, whatever the box says; it
                // takes a click that ticks the box to open one.
                if (!operador)
                    return;
                numero->setEnabled(marcado);
                numero->setText(marcado ? valorDe(j, p.numero).toString() : QStringLiteral("1"));
                return;
            case RegraPar::Permanencia:
            case RegraPar::IntervaloTemperatura:
                numero->setEnabled(marcado);
                if (!marcado)
                    numero->clear();
                if (j.clienteEditavel()) {
                    if (!editando(cli))
                        cli.edit();
                    // Emptied on a tick as well as an untick, so an earlier number does not stay
                    // in the row. After a tick the edit is open and focused for a new one; if none
                    // is given the column stays null and the next load shows the box unticked.
                    cli.fieldByName(QLatin1String(p.numero)).clear();
                    marcaModificado(j);
                }
                if (marcado)
                    foca(numero);
                return;
        }
    }

    // The checks made when the operator leaves a number.
    void montaSaidas(TfrmCadCliente& j) {
        // Wraps a check for ExitCheck and hands its result on unchanged. Of the checks below, the
        // one for the forecast days can return false; the others correct the number and return
        // true.
        const auto saida = [](QWidget* w, std::function<bool()> f) {
            controls::ExitCheck::install(w, [f = std::move(f)](QWidget*&) { return f(); });
        };
        saida(editDe(j, "qtdeDiasBloqueioDtIniAE"), [this] {
            TfrmCadCliente& j = *janela_;
            if (!j.ckBloqueioDtIniAE->isChecked())
                return true;
            const QString texto = editDe(j, "qtdeDiasBloqueioDtIniAE")->text().trimmed();
            // value_or(0) puts a text that is no number in the same case as 0. So an empty edit
            // gets the first message and "0" or "-2" the second, and in both cases the number
            // becomes 1.
            if (!texto.isEmpty() && inteiro(texto).value_or(0) >= 1)
                return true;
            j.Mensagem(texto.isEmpty() ? kPrevisaoVazia : kPrevisaoZero, 1);
            ajusta(j, "qtdeDiasBloqueioDtIniAE", 1);
            return false;
        });
        saida(editDe(j, "vlToleranciaAtraso"), [this] {
            TfrmCadCliente& j = *janela_;
            const bool marcado = j.ckToleranciaAtraso->isChecked();
            const std::optional<long long> v = inteiro(editDe(j, "vlToleranciaAtraso")->text());
            // With the box ticked the number is held to 1 to 60: 75 becomes 60, and an empty text
            // becomes 1. With it unticked a number outside that range becomes 0.
            if (!v || *v <= 0)
                ajusta(j, "vlToleranciaAtraso", marcado ? 1 : 0);
            else if (*v > 60)
                ajusta(j, "vlToleranciaAtraso", marcado ? 60 : 0);
            return true;
        });
        // Stay and temperature gap: clamped when they hold text; a text that is no number goes.
        const auto faixa = [this](const char* coluna, long long acima, long long novoAcima,
                                  long long abaixo) {
            // The bounds are copied into the returned check, which runs long after faixa has
            // ended.
            return [this, coluna, acima, novoAcima, abaixo] {
                TfrmCadCliente& j = *janela_;
                // Read through textoDoNumero so that a stored value too long for the edit is
                // judged whole and not by its visible digits.
                const QString texto = textoDoNumero(j, coluna);
                if (texto.isEmpty())
                    return true;
                const std::optional<long long> v = inteiro(texto);
                if (!v)
                    ajusta(j, coluna, QVariant());
                else if (*v >= acima)
                    ajusta(j, coluna, novoAcima);
                else if (*v < abaixo)
                    ajusta(j, coluna, 1);
                return true;
            };
        };
        // From 100 up the stay becomes 99 and a negative one becomes 1; 0 is accepted here.
        saida(editDe(j, "vlTempoMaxPermanencia"), faixa("vlTempoMaxPermanencia", 100, 99, 0));
        // Here the lower bound is 1, so a 0 becomes 1, unlike the stay above; 10000 and more
        // become 9999.
        saida(editDe(j, "vlTempoMaxEntreTemperaturas"),
              faixa("vlTempoMaxEntreTemperaturas", 10000, 9999, 1));
        saida(editDe(j, "vlDistanciaReconRotaAut"), [this] {
            TfrmCadCliente& j = *janela_;
            if (!temLinha(*j.QueryCli))
                return true;
            const std::optional<long long> v =
                inteiro(editDe(j, "vlDistanciaReconRotaAut")->text());
            // An empty text or one that is no number counts as too small: it becomes 100, as 50
            // does, while 250000 becomes 100000.
            if (!v || *v < 100)
                ajusta(j, "vlDistanciaReconRotaAut", 100);
            else if (*v > 100000)
                ajusta(j, "vlDistanciaReconRotaAut", 100000);
            return true;
        });
        // The fence radius and the briefing counts: 1 to 999, each in its own column.
        QStringList ate999{QStringLiteral("vlCercaEletronica")};
        for (const char* b : kBriefings)
            ate999 << QLatin1String(b) + QStringLiteral("_NumeroVezes")
                   << QLatin1String(b) + QStringLiteral("_RefazerAposDias");
        for (const QString& c : ate999) {
            // The check captures this copy by value, so the characters behind constData live as
            // long as the check does.
            const QByteArray coluna = c.toLatin1();
            saida(j.controle(c), [this, coluna] {
                TfrmCadCliente& j = *janela_;
                if (!temLinha(*j.QueryCli))
                    return true;
                const std::optional<long long> v = inteiro(editDe(j, coluna.constData())->text());
                // 0, a negative number and an empty text become 1; 1000 becomes 999.
                if (!v || *v <= 0)
                    ajusta(j, coluna.constData(), 1);
                else if (*v > 999)
                    ajusta(j, coluna.constData(), 999);
                return true;
            });
        }
    }

    void montaTeclas(TfrmCadCliente& j) {
        // A filter returns true to let the character in. Letters still pass this one, so a
        // column's exit check, where it has one, has to cope with text that is no number.
        for (const char* c : kSemOperadores)
            controls::KeyFilter::install(j.controle(QLatin1String(c)), [](QChar ch) {
                return !QStringLiteral("+-*/").contains(ch);
            });
        controls::KeyFilter::install(j.controle(QStringLiteral("hrVerificaUltimaPosicaoVeic")),
                                     controls::isDigitKey);
        QLineEdit* previsao = editDe(j, "qtdeDiasBloqueioDtIniAE");
        controls::KeyFilter::install(previsao, [previsao](QChar ch) {
            if (controls::isDigitKey(ch))
                return true;
            // A refused character also empties the edit: typing a letter after 12 leaves nothing,
            // and the exit check then asks for a value if the box is ticked.
            previsao->clear();
            return false;
        });
        new SemColagem(editDe(j, "vlToleranciaAtraso"));
        // The speed-excess counts take 0 or more.
        for (const char* c : {"QTVERIFICAEXCESSOVELOC", "qtVerificaExcessoVelocDiario"})
            if (auto* e = qobject_cast<controls::DBEdit*>(j.controle(QLatin1String(c))))
                e->setInputFilter([](const QString& t) {
                    // "-5" becomes "0"; an empty text or one that is no number is returned
                    // untouched.
                    const std::optional<long long> v = inteiro(t);
                    return v && *v < 0 ? QStringLiteral("0") : t;
                });
    }

    void montaGrupos(TfrmCadCliente& j) {
        // Runs a group rule on a click and also when the box shows the row's value. The rules
        // ignore the flag that tells the two apart, so each has to test for itself that the row is
        // in edit before writing, or merely browsing would change customers.
        const auto liga = [&j](const char* coluna, std::function<void(bool)> regra) {
            auto* ck = qobject_cast<controls::DBCheckBox*>(j.controle(QLatin1String(coluna)));
            QObject::connect(ck, &QCheckBox::clicked, ck, [regra] { roda([&] { regra(true); }); });
            QObject::connect(ck, &controls::DBCheckBox::fieldShown, ck,
                             [regra] { roda([&] { regra(false); }); });
        };
        liga("flUtilizaRotaDinamica", [this](bool) { AtualizaRotaDinamica(); });
        liga("flPermiteReconstrucaoAut", [this](bool) { reconstrucaoMudou(); });
        liga("flCriaCercaEletronica", [this](bool) { cercaMudou(); });
        liga("flControleTemp", [this](bool) { temperaturaMudou(); });
        liga("flControlaTempoForaTemp", [this](bool) { temperaturaMudou(); });
        liga("flEnviaEmailPrevDest", [this](bool) { previsaoEmail("flEnviaEmailPrevDest"); });
        liga("flEnviaEmailPrevDestNaCriacao",
             [this](bool) { previsaoEmail("flEnviaEmailPrevDestNaCriacao"); });
        for (const char* b : kBriefings) {
            const QString p = QLatin1String(b);
            // qPrintable's bytes last until this call ends, which is enough because liga looks the
            // control up before returning. The lambda keeps b, a pointer to a literal.
            liga(qPrintable(p + QStringLiteral("_flEnviaAlerta")),
                 [this, b](bool) { HabilitaBriefing(b); });
        }
        liga("BriefTerceiro_flCadaEmbarque", [this](bool) { HabilitaBriefing("BriefTerceiro"); });
    }

    // The label before an edit in its group.
    static QWidget* legendaDe(QWidget* campo) {
        // Gives nullptr when the parent is not laid out as a form or the field has no label;
        // habilita then changes the field alone.
        auto* form = qobject_cast<QFormLayout*>(campo->parentWidget()->layout());
        return form ? form->labelForField(campo) : nullptr;
    }

    static void habilita(QWidget* w, bool ligado) {
        w->setEnabled(ligado);
        if (QWidget* l = legendaDe(w))
            l->setEnabled(ligado);
    }

    void AtualizaRotaDinamica() {
        TfrmCadCliente& j = *janela_;
        DataSet& cli = *j.QueryCli;
        if (!cli.isActive())
            return;
        // The order of the steps below matters: all four controls first follow this box, and the
        // later tests then close the ones whose own flag is off. Run the other way round, the loop
        // would open them again.
        const bool usa = marcaDe(j, "flUtilizaRotaDinamica")->isChecked();
        for (const char* c : {"vlDistanciaReconRotaAut", "flDesabilitaSelecaoRota",
                              "flCriaCercaEletronica", "vlCercaEletronica"})
            habilita(j.controle(QLatin1String(c)), usa);
        // Switching dynamic routes off also resets the flags that depend on it, but not on a row
        // that is merely shown.
        if (!usa && editando(cli)) {
            define(j, "flPermiteReconstrucaoAut", 0);
            define(j, "flCriaCercaEletronica", 0);
            define(j, "flDesabilitaSelecaoRota", 0);
            ajusta(j, "vlCercaEletronica", QVariant());
        }
        // Read from the row, after the reset above; a null flag gives 0 and closes the radius too.
        if (valorDe(j, "flCriaCercaEletronica").toInt() == 0)
            habilita(j.controle(QStringLiteral("vlCercaEletronica")), false);
        if (!marcaDe(j, "flPermiteReconstrucaoAut")->isChecked())
            habilita(j.controle(QStringLiteral("vlDistanciaReconRotaAut")), false);
        // Shown, never enabled: the reconstruction follows the row.
        marcaDe(j, "flPermiteReconstrucaoAut")->setEnabled(false);
    }

    void reconstrucaoMudou() {
        TfrmCadCliente& j = *janela_;
        const bool marcado = marcaDe(j, "flPermiteReconstrucaoAut")->isChecked();
        QLineEdit* distancia = editDe(j, "vlDistanciaReconRotaAut");
        habilita(distancia, marcado);
        if (!marcado) {
            // The column is nulled while editing; the edit is emptied in either state, so no
            // distance shows beside an unticked box.
            if (editando(*j.QueryCli))
                define(j, "vlDistanciaReconRotaAut", QVariant());
            distancia->clear();
        } else if (editando(*j.QueryCli)) {
            // Set to 1000 whatever number the column held; a row that is not in edit keeps its own
            // distance.
            define(j, "vlDistanciaReconRotaAut", 1000);
        }
    }

    void cercaMudou() {
        TfrmCadCliente& j = *janela_;
        DataSet& cli = *j.QueryCli;
        const bool marcado = marcaDe(j, "flCriaCercaEletronica")->isChecked();
        if (marcado) {
            habilita(j.controle(QStringLiteral("vlCercaEletronica")), true);
            // A new row gets 350 in any case. In edit it fills a null only, so a stored radius of
            // 500 survives showing the row again.
            if (cli.state() == DataSetState::Insert ||
                (cli.state() == DataSetState::Edit && valorDe(j, "vlCercaEletronica").isNull()))
                define(j, "vlCercaEletronica", 350);
        } else if (editando(cli)) {
            ajusta(j, "vlCercaEletronica", QVariant());
        }
    }

    void temperaturaMudou() {
        TfrmCadCliente& j = *janela_;
        if (!editando(*j.QueryCli))
            return;
        QCheckBox* bloqueio = marcaDe(j, "flBloqueiaEmissaoAESensorTemp");
        bloqueio->setEnabled(marcaDe(j, "flControleTemp")->isChecked());
        // Cleared on a change of either temperature flag, so the block has to be ticked anew;
        // whether its box is open depends on flControleTemp alone.
        define(j, "flBloqueiaEmissaoAESensorTemp", 0);
    }

    // The two forecast e-mails exclude each other.
    void previsaoEmail(const char* marcada) {
        TfrmCadCliente& j = *janela_;
        // An unticked box has nothing to exclude. This also ends the chain: setting the other
        // column to 0 may show its box again, and that call returns here.
        if (!editando(*j.QueryCli) || !marcaDe(j, marcada)->isChecked())
            return;
        const bool inicio = QLatin1String(marcada) == QLatin1String("flEnviaEmailPrevDest");
        // Ticking flEnviaEmailPrevDestNaCriacao makes inicio false, so the columns become 0 and 1;
        // ticking the other gives 1 and 0.
        define(j, "flEnviaEmailPrevDest", inicio ? 1 : 0);
        define(j, "flEnviaEmailPrevDestNaCriacao", inicio ? 0 : 1);
    }

    // HabilitaBriefingFrota, HabilitaBriefingAgregado, HabilitaBriefingTerceiro.
    void HabilitaBriefing(const char* grupo) {
        TfrmCadCliente& j = *janela_;
        const QString g = QLatin1String(grupo);
        const bool alerta =
            qobject_cast<QCheckBox*>(j.controle(g + QStringLiteral("_flEnviaAlerta")))->isChecked();
        bool numeros = alerta;
        if (g == QLatin1String("BriefTerceiro")) {
            auto* cada =
                qobject_cast<QCheckBox*>(j.controle(g + QStringLiteral("_flCadaEmbarque")));
            cada->setEnabled(alerta);
            // For BriefTerceiro the counts make way for flCadaEmbarque: with the alert on and that
            // box ticked they are closed, and with it unticked they open. The other groups follow
            // the alert alone.
            numeros = alerta && !cada->isChecked();
        }
        for (const char* n : {"_NumeroVezes", "_RefazerAposDias"}) {
            const QString coluna = g + QLatin1String(n);
            auto* e = qobject_cast<QLineEdit*>(j.controle(coluna));
            habilita(e, numeros);
            if (numeros)
                continue;
            // A closed count is nulled in a row being edited; otherwise just its display is
            // emptied below, with signals blocked.
            if (editando(*j.QueryCli))
                define(j, coluna.toLatin1().constData(), QVariant());
            const QSignalBlocker b(e);
            e->clear();
        }
    }

    // Set by monta and not owned. The rules dereference it without a test, so none may run
    // earlier.
    TfrmCadCliente* janela_ = nullptr;
};

}  // namespace

void registraParametrosViagem() {
    // Each call of the factory makes a new object, so the window pointer kept in one is not shared
    // with another.
    registraAba({60, [] { return std::make_unique<AbaParametrosViagem>(); }});
}

// The view stays valid for the whole run because the array is static; monta's connections rely on
// that.
std::span<const ParChaveNumero> paresChaveNumero() {
    return kPares;
}

// The meaning of chave depends on marcacao: for Ligada it is a column name, looked up through the
// window's controls; otherwise it is the object name of an unbound box, which has to match exactly
// or the result is nullptr.
QCheckBox* chaveDe(const TfrmCadCliente& j, const ParChaveNumero& p) {
    if (p.marcacao == Marcacao::Ligada)
        return marcaDe(j, p.chave);
    return j.findChild<QCheckBox*>(QLatin1String(p.chave));
}

void mostraPares(TfrmCadCliente& j) {
    for (const ParChaveNumero& p : paresChaveNumero()) {
        QCheckBox* ck = chaveDe(j, p);
        QLineEdit* numero = editDe(j, p.numero);
        const QVariant v = valorDe(j, p.numero);
        // Bound boxes take their tick from the row themselves. The others are worked out here with
        // signals blocked: 360 ticks a MaiorQueZero box and 0 or null does not, while for NaoNulo
        // a stored 0 still ticks it.
        if (p.marcacao != Marcacao::Ligada) {
            const QSignalBlocker b(ck);
            ck->setChecked(p.marcacao == Marcacao::NaoNulo ? !v.isNull() : v.toInt() > 0);
        }
        const bool marcado = ck->isChecked();
        switch (p.habilita) {
            case HabilitaNaCarga::Marcada:
                numero->setEnabled(marcado);
                break;
            case HabilitaNaCarga::MarcadaComDireito:
                // Stricter than Marcada: the tick, the right and an editable window are all
                // needed.
                numero->setEnabled(marcado && direito018(j) && j.clienteEditavel());
                break;
            case HabilitaNaCarga::Nunca:
                numero->setEnabled(false);
                break;
        }
        // Blocked so that the texts set below do not pass for typing. That also silences monta's
        // replacement of 0 by 1, which is why it is repeated here.
        const QSignalBlocker b(numero);
        // The tolerance pair has such a text: unticked, its edit shows 0 even when the column is
        // null.
        if (!marcado && p.textoDesmarcada)
            numero->setText(QLatin1String(p.textoDesmarcada));
        if (p.zeroMostraUm && numero->text() == QLatin1String("0"))
            numero->setText(QStringLiteral("1"));
    }
}

}  // namespace kdv::customers
