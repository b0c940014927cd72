// The message window: its controls, the opening checks and the send.
#include "tech/forms/UMonitEnviaMsg.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>

#include "core/forms/RegisterCommon.h"
#include "core/lib/UBuscaID.h"
#include "core/lib/UHistoricoViag.h"
#include "core/lib/USessao.h"
#include "platform/data/DataSet.h"
#include "tech/forms/ControlesJanela.h"
#include "tech/forms/UFuncIntegracaoTelas.h"
#include "tech/lib/UFuncIntegracao.h"

namespace kdv::tech {

namespace {

// Runs the free-text window: it limits what can be typed, checks the vehicle at opening, and
// queues the text for the on-board unit. The text lives in a filtering memo or in a one-line
// field, and texto() hides the difference from the send. The send refuses an empty text where the
// description asks for it, obtains an external code where one is needed, calls the queue writer,
// and records the history only after the writer has queued the message. A failed send leaves the
// window open for another try.
constexpr int kMargem = 8;
constexpr int kLargura = 430;
constexpr int kTopoTexto = 82;
constexpr int kAlturaMemo = 100;
constexpr int kAlturaLembrete = 56;
constexpr int kAlturaBotoes = 26;

const QString kAtencao = QStringLiteral("Atenção!");

constexpr QChar kParagrafo = QChar(0x2029);  // a line break inside a selection's text

// Both forms are needed: toPlainText gives line feeds, while the selected text of a cursor
// separates paragraphs with U+2029.
bool quebra(QChar c) {
    return c == u'\n' || c == kParagrafo;
}

// Characters a text takes towards the maximum: a line break goes as CR LF.
int comprimento(const QString& texto) {
    int n = 0;
    for (const QChar c : texto)
        n += quebra(c) ? 2 : 1;
    return n;
}

}  // namespace

// Letras takes unaccented letters and the space, so digits are refused. AteColchete takes codes 32
// to 93, which is the space up to ']' with digits and capitals, plus the small letters; '_' (95)
// and accented letters are refused.
bool CaractereAceito(FiltroMensagem filtro, QChar c) {
    const char16_t u = c.unicode();
    switch (filtro) {
        case FiltroMensagem::Nenhum:
            return true;
        case FiltroMensagem::Letras:
            return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || u == u' ';
        case FiltroMensagem::AteColchete:
            return (u >= u'a' && u <= u'z') || (u >= 32 && u <= 93);
    }
    return false;
}

MemoMensagem::MemoMensagem(QWidget* parent, int tamanhoMaximo, FiltroMensagem filtro)
    : QPlainTextEdit(parent), tamanhoMaximo_(tamanhoMaximo), filtro_(filtro) {}

// The expansion matches the two characters that comprimento charges for a break, so the queued
// text keeps to the maximum that cabe enforces.
QString MemoMensagem::textoFila() const {
    QString texto = toPlainText();
    texto.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return texto;
}

// The selection is about to be replaced, so its length is given back to the free space. With a
// maximum of 10, a text "abc", break, "d" (6) and "c" selected, 10 - 6 + 1 = 5 are free; pasting
// "xy", break, "zw" keeps "xy", break, "z".
QString MemoMensagem::cabe(const QString& texto) const {
    QString limpo = texto;
    // The pairs must be reduced first; replacing single carriage returns before them would turn
    // each CR LF into two breaks.
    limpo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    limpo.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    int espaco = std::numeric_limits<int>::max();
    // A maximum of zero or less means no limit, and the free space stays at the largest int.
    if (tamanhoMaximo_ > 0)
        espaco =
            tamanhoMaximo_ - comprimento(toPlainText()) + comprimento(textCursor().selectedText());
    QString resultado;
    for (const QChar c : limpo) {
        // A refused character is skipped without using any space, and the ones after it are still
        // considered.
        if (quebra(c) ? filtro_ != FiltroMensagem::Nenhum : !CaractereAceito(filtro_, c))
            continue;
        const int custo = quebra(c) ? 2 : 1;
        // Stops at the first character that does not fit, so the result never skips over it to a
        // shorter one: a break with one place left ends the text.
        if (custo > espaco)
            break;
        espaco -= custo;
        resultado += c;
    }
    return resultado;
}

void MemoMensagem::keyPressEvent(QKeyEvent* e) {
    QString texto = e->text();
    // The key's own text is a carriage return, which the control-character test below would pass
    // on to the base class without checking the limit.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        texto = QStringLiteral("\n");
    // Keys without a character of their own (moves, backspace, shortcuts) act as usual.
    if (texto.isEmpty() || (texto != QStringLiteral("\n") && texto.at(0).unicode() < 32) ||
        texto.at(0).unicode() == 127) {
        // A paste shortcut also goes this way; its text is then checked in insertFromMimeData.
        QPlainTextEdit::keyPressEvent(e);
        return;
    }
    const QString aceito = cabe(texto);
    if (aceito == texto) {
        QPlainTextEdit::keyPressEvent(e);
        return;
    }
    // Reached when the text was cut or refused: only the accepted part goes in, and the event is
    // accepted so that the key goes no further.
    if (!aceito.isEmpty())
        insertPlainText(aceito);
    e->accept();
}

void MemoMensagem::insertFromMimeData(const QMimeData* source) {
    if (!source->hasText())
        return;
    const QString aceito = cabe(source->text());
    // With a selection, even an empty result is inserted, which deletes the selected text as a
    // paste would.
    if (!aceito.isEmpty() || textCursor().hasSelection())
        insertPlainText(aceito);
}

TfrmMonitEnviaMsg::TfrmMonitEnviaMsg(QWidget* owner, const DescricaoJanelaMensagem& descricao)
    : TechnologyWindow(owner), descricao_(descricao) {
    setObjectName(QString::fromUtf8(descricao.classe).mid(1));  // "frmMonitEnviaMsg..."
    setWindowTitle(QString::fromUtf8(descricao.titulo));
    QWidget* area = client();

    const ControlesVeiculo topo =
        CriaControlesVeiculo(area, QString::fromUtf8(descricao.cabecalho), QString(), 0);
    Label3 = topo.cabecalho;
    dfPlaca = topo.dfPlaca;
    dfEndRast = topo.dfEndRast;
    CamposSoLeitura(topo);

    if (descricao.checagem) {
        QueryVeiculo =
            new data::DataSet(data::ConnectionFamily::Ado, QStringLiteral("AdoDbGeral"), this);
        QueryVeiculo->setObjectName(QStringLiteral("QueryVeiculo"));
    }

    // Exactly one of edMsg and mmMsg is created; texto() and posicionaControles take the other
    // pointer being null as the sign.
    if (descricao.linhaUnica) {
        edMsg = new QLineEdit(area);
        edMsg->setObjectName(QStringLiteral("edMsg"));
        edMsg->setMaxLength(descricao.tamanhoMaximo);
        edMsg->setToolTip(QStringLiteral("Tamanho máximo da mensagem: %1 caracteres.")
                              .arg(descricao.tamanhoMaximo));
    } else {
        mmMsg = new MemoMensagem(area, descricao.tamanhoMaximo, descricao.filtro);
        mmMsg->setObjectName(QStringLiteral("mmMsg"));
    }
    if (descricao.exibeLembrete)
        mmLembrete = CriaMemoLembrete(area);

    pbEnviaMsg = forms::newButton(area, "pbEnviaMsg", QStringLiteral("&Envia Msg"),
                                  "Envia Mensagem|Envia uma mensagem livre para o veículo");
    pbRetorna = forms::newButton(area, "pbRetorna", QStringLiteral("&Retornar"),
                                 "Retornar|Retorna para a tela anterior");
    setCancelButton(pbRetorna);
    forms::connectGuarded(pbEnviaMsg, this, [this] { pbEnviaMsgClick(); });
    forms::connectGuarded(pbRetorna, this, [this] { pbRetornaClick(); });

    posicionaControles();
}

int TfrmMonitEnviaMsg::codigoEmpresa() const {
    return descricao_.tecnologia ? CodigoEmpresa(*descricao_.tecnologia) : CdEmpRastrea;
}

QString TfrmMonitEnviaMsg::texto() const {
    return mmMsg ? mmMsg->textoFila() : edMsg->text();
}

bool TfrmMonitEnviaMsg::Inicializa() {
    Retorno = 0;
    // QueryVeiculo exists only when the description has a check, so the test of checagem must come
    // before it is dereferenced.
    if (descricao_.checagem &&
        !VerificaVeiculo(*this, *QueryVeiculo, codigoEmpresa(), *descricao_.checagem))
        return false;
    dfEndRast->setText(EndRastr);
    dfPlaca->setText(NrPlaca);
    if (mmLembrete && !Lembrete.isEmpty())
        ExibeLembrete(mmLembrete, Lembrete);
    posicionaControles();
    return true;
}

void TfrmMonitEnviaMsg::pbEnviaMsgClick() {
    const DescricaoJanelaMensagem& d = descricao_;
    const QString mensagem = texto();
    // A text made only of spaces is refused in this mode, as is no text at all; the Vazio mode
    // refuses only the latter.
    if (d.vazio == TextoVazio::SoBrancos && QString(mensagem).remove(u' ').isEmpty()) {
        Mensagem(QString::fromUtf8(d.textoSoBrancos), 1);
        return;
    }
    if (d.vazio == TextoVazio::Vazio && mensagem.isEmpty()) {
        MsgAviso(QStringLiteral("Nenhuma Mensagem foi digitada."), QStringLiteral("Aviso"));
        return;
    }
    // Stops a second click from queueing the message again while this one is in progress. The
    // failure exits below enable the button again.
    if (d.desabilitaEnvio)
        pbEnviaMsg->setEnabled(false);

    IdExterno idExterno = IdExterno::Nenhum();
    if (!d.semCodigoExterno) {
        idExterno = IdExterno::Sorteia();
        if (!idExterno.gravavel()) {
            MsgAviso(QStringLiteral("Não foi possível gerar o código de controle externo.") +
                         QLatin1Char('\r') +
                         QStringLiteral("Mensagem não foi enviada. Por favor, tente enviar "
                                        "novamente."),
                     kAtencao);
            pbEnviaMsg->setEnabled(true);
            return;
        }
    }

    const int cdOp = CodigoUsuario().toInt();
    // Starts as a failure, so an exception from the writer below ends in the same warning as a
    // refused message.
    ResultadoFila resultado = ResultadoFila::Falhou;
    if (d.linhaRodoSis) {
        try {
            resultado =
                EnviaMensagemRodoSis(mensagem, cdOp, codigoEmpresa(), EndRastr, idExterno, NrPlaca);
        } catch (const std::exception&) {
        }
    } else {
        resultado = EnviaMensagemVeic(mensagem, cdOp, codigoEmpresa(), EndRastr, idExterno, NrPlaca,
                                      d.levaNivel ? NivelOBC : QString());
    }
    // The writer noted its own failure; the operator hears of it and may try again.
    if (resultado != ResultadoFila::Enfileirado) {
        MsgAviso(QStringLiteral("A mensagem não foi enviada. Verifique se o veículo possui "
                                "monitoração ativa e tente novamente."),
                 kAtencao);
        pbEnviaMsg->setEnabled(true);
        return;
    }
    // The history gets the same text as the queue, with its breaks as CR LF.
    lib::GravaHistoricoViag(CdMonit, cdOp, QDateTime::currentDateTime(), -1, -1, 0, mensagem);
    Retorno = 1;
    closeForm();
}

void TfrmMonitEnviaMsg::pbRetornaClick() {
    Retorno = 0;
    closeForm();
}

// For the memo the row after the text is at 82 + 100 + 8 = 190. A visible reminder moves the
// buttons to 190 + 56 + 8 = 254 and makes the window 254 + 26 + 8 = 288 high; without it the
// height is 224.
void TfrmMonitEnviaMsg::posicionaControles() {
    const int largura = kLargura - 2 * kMargem;
    Label3->setGeometry(kMargem, 6, largura, 24);
    QWidget* campo = mmMsg ? static_cast<QWidget*>(mmMsg) : edMsg;
    const int alturaTexto = mmMsg ? kAlturaMemo : 23;
    campo->setGeometry(kMargem, kTopoTexto, largura, alturaTexto);
    int y = kTopoTexto + alturaTexto + 8;
    if (mmLembrete) {
        mmLembrete->setGeometry(kMargem, y, largura, kAlturaLembrete);
        if (!mmLembrete->isHidden())
            y += kAlturaLembrete + 8;
    }
    pbRetorna->setGeometry(kLargura - kMargem - 95, y, 95, kAlturaBotoes);
    pbEnviaMsg->setGeometry(kLargura - kMargem - 2 * 95 - 8, y, 95, kAlturaBotoes);
    setFixedSize(kLargura, y + kAlturaBotoes + kMargem);
}

}  // namespace kdv::tech
