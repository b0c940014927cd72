/*
 * Builds the customer window's tab for message texts: one plain memo, three rich-text editors and
 * a list of fields whose tokens can be put into two of the e-mail texts. The tab class makes the
 * widgets and binds them to the window's data sets, so loading and saving go through those
 * bindings. A button click takes the chosen caption, looks up its token in a constant table and
 * inserts it at the editor's caret. Editing rights are applied from outside the class, by finding
 * the widgets through their object names, so those names must stay the same in both places.
 */
#include "customers/MensagensCliente.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include "customers/AbaCliente.h"
#include "customers/UCadCli.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBMaskEdit.h"
#include "platform/controls/DBMemo.h"
#include "platform/controls/DBRichEdit.h"
#include "platform/data/DataSet.h"

namespace kdv::customers {

namespace {

using data::DataSetState;

// One selectable field: item is the caption shown in the list and also the lookup key, token is
// the text written into the message.
struct CampoMensagem {
    const char* item;
    const char* token;
};

// Captions hold accented letters and are read as UTF-8, while the tokens are plain ASCII and are
// read as Latin-1. The list shows them in this order. Captions must stay distinct, because the
// lookup stops at the first match.
const CampoMensagem kCampos[] = {
    {"Quebra de Linha", "QL"},
    {"Nome do Cliente", "NOMECLIENTE"},
    {"Número da A.E.", "CDVIAG"},
    {"Controle de Carga", "NRCONTROLECARGA"},
    {"Data Prevista Início A.E.", "DTPREVINI"},
    {"Data Prevista Fim A.E.", "DTPREVFIM"},
    {"Data Real Início A.E.", "DTINI"},
    {"Data Real Fim A.E.", "DTFIM"},
    {"Placa do Cavalo", "NRPLACACAVALO"},
    {"Placa da Carreta", "NRPLACACARRETA"},
    {"CPF e Nome do Motorista", "DESCMOTORISTA"},
    {"Telefone Motorista", "NRFONECEL"},
    {"Nome da Transportadora", "NOMETRANSPORTADORA"},
    {"Nome do Embarcador", "NOMEEMBARCADOR"},
    {"Cidade de Início da A.E.", "CIDADEORIGEM"},
    {"Cidade de Fim da A.E.", "CIDADEDESTINO"},
    {"Identificação da Rota", "DESCROTA"},
    {"Número do Documento", "NUMERODOC"},
    {"Valor do Documento", "VALORDOC"},
    {"Data Prevista de Entrega", "PREVENTREGA"},
    {"Cidade da Entrega", "CIDADEENTREGA"},
    {"CNPJ do Destinatário", "CNPJDESTINATARIO"},
    {"Identificação do Destinatário", "NOMEDESTINATARIO"},
    {"Quantidade de Peças", "NUMPECAS"},
    {"Quantidade de Volumes", "NUMVOLUMES"},
    {"Motivo Cancelamento da Viagem", "MOTIVOCANCELAMENTO"},
    {"Data de Cancelamento", "DATACANCELAMENTO"},
    {"Tipo de Agendamento", "TIPOAGENDA"},
    {"Tipo de Entrega", "TIPOENTREGA"},
};

const char* const kAbaMensagens = "Mensagens Parametrizadas";
// The plain AE text the window takes (the column holds 500).
constexpr int kTamanhoMsgAE = 255;

class AbaMensagens : public AbaCliente {
public:
    // Builds the page once the window's data sets exist. The page must already carry a
    // QGridLayout, since the cast result is used directly. janela_ is set first because editor()
    // reads QueryCli through it.
    void monta(TfrmCadCliente& j) override {
        janela_ = &j;
        QWidget* pagina = j.aba(QString::fromUtf8(kAbaMensagens));
        auto* grade = qobject_cast<QGridLayout*>(pagina->layout());

        auto* cliente = new QWidget(pagina);
        auto* lc = new QHBoxLayout(cliente);
        lc->setContentsMargins(0, 0, 0, 0);
        auto* nome = new controls::DBEdit(cliente);
        nome->setObjectName(QStringLiteral("dfNomeMensagens"));
        nome->setDataSource(j.QueryPri, QStringLiteral("dsnome"));
        auto* cnpj = new controls::DBMaskEdit(cliente);
        cnpj->setObjectName(QStringLiteral("dfCNPJMensagens"));
        cnpj->setDataSource(j.QueryPri, QStringLiteral("nrcgccpf"));
        // The cast gives the braced list a single element type, which the range-for needs. Both
        // the widget and its data link are made read-only, so these fields only show the customer.
        for (controls::DBEdit* e : {nome, static_cast<controls::DBEdit*>(cnpj)}) {
            e->setReadOnly(true);
            e->dataLink().setReadOnly(true);
        }
        lc->addWidget(new QLabel(QStringLiteral("Razão Social"), cliente));
        lc->addWidget(nome, 3);
        lc->addWidget(new QLabel(QStringLiteral("CNPJ"), cliente));
        lc->addWidget(cnpj, 1);
        grade->addWidget(cliente, 0, 0, 1, 2);

        mmMsgAE = new controls::DBMemo(pagina);
        mmMsgAE->setObjectName(QStringLiteral("mmMsgAE"));
        mmMsgAE->setDataSource(j.QueryCli, QStringLiteral("dsMsgAE"));
        // Connected after the binding is set. The memo is the context object, so the connection
        // ends with it; the lambda still uses this, so the tab object must live as long as the
        // memo can signal.
        QObject::connect(mmMsgAE, &QPlainTextEdit::textChanged, mmMsgAE, [this] { limitaMsgAE(); });
        grade->addWidget(
            grupo(pagina, "Mensagem Padrão para Autorização de Embarque (máx. 500 caracteres)",
                  mmMsgAE),
            1, 0);
        reMsgAETexto = editor(pagina, "reMsgAETexto", "dsMsgAETexto");
        reMsgAETexto->setFormatMenu(true);
        grade->addWidget(
            grupo(pagina, "Mensagem Padrão Autorização de Embarque (com formatação)", reMsgAETexto),
            1, 1);
        reMsgInicia = editor(pagina, "reMsgEmailViagemInicia", "dsMsgEmailViagemInicia");
        grade->addWidget(
            grupo(pagina, "Mensagem Padrão para os Destinatários ao Iniciar a Viagem", reMsgInicia),
            2, 0);
        reMsgCancela = editor(pagina, "reMsgEmailViagemCancela", "dsMsgEmailViagemCancela");
        grade->addWidget(grupo(pagina, "Mensagem Padrão para os Destinatários ao Cancelar a Viagem",
                               reMsgCancela),
                         2, 1);

        auto* campos = new QGroupBox(QStringLiteral("Campos Disponíveis"), pagina);
        auto* lv = new QVBoxLayout(campos);
        lstCampos = new QListWidget(campos);
        lstCampos->setObjectName(QStringLiteral("lstCampos"));
        lstCampos->addItems(camposDisponiveis());
        lv->addWidget(lstCampos);
        btAddCampo = new QPushButton(QStringLiteral("Inicia Viagem"), campos);
        btAddCampo->setObjectName(QStringLiteral("btAddCampo"));
        btAddCampoCancela = new QPushButton(QStringLiteral("Cancela Viagem"), campos);
        btAddCampoCancela->setObjectName(QStringLiteral("btAddCampoCancela"));
        auto* lb = new QHBoxLayout;
        lb->addWidget(btAddCampo);
        lb->addWidget(btAddCampoCancela);
        lv->addLayout(lb);
        // Starts at row 1 in the third column and spans two rows, standing beside all four message
        // boxes.
        grade->addWidget(campos, 1, 2, 2, 1);

        QObject::connect(reMsgInicia, &controls::DBRichEdit::exited, reMsgInicia,
                         [this] { posicaoInicia_ = reMsgInicia->textCursor().position(); });
        QObject::connect(reMsgCancela, &controls::DBRichEdit::exited, reMsgCancela,
                         [this] { posicaoCancela_ = reMsgCancela->textCursor().position(); });
        QObject::connect(btAddCampo, &QPushButton::clicked, btAddCampo, [this] {
            forms::guarded([this] { insereCampo(reMsgInicia, posicaoInicia_); });
        });
        QObject::connect(btAddCampoCancela, &QPushButton::clicked, btAddCampoCancela, [this] {
            forms::guarded([this] { insereCampo(reMsgCancela, posicaoCancela_); });
        });
    }

    // Passes the window's right for messages on to the shared function, which locks or unlocks the
    // editors and the insert buttons together.
    void direitosAplicados(TfrmCadCliente& j) override {
        PermiteEditarMensagens(j, j.Direitos[DireitoCliente::Mensagens]);
    }

    void clienteCarregado(TfrmCadCliente&, int) override { posicaoInicia_ = posicaoCancela_ = 0; }

private:
    // Wraps a widget in a titled box. The box becomes the widget's parent and so its owner,
    // replacing the page it was created on.
    static QGroupBox* grupo(QWidget* pai, const char* legenda, QWidget* conteudo) {
        auto* g = new QGroupBox(QString::fromUtf8(legenda), pai);
        auto* l = new QVBoxLayout(g);
        conteudo->setParent(g);
        l->addWidget(conteudo);
        conteudo->setMinimumHeight(140);
        return g;
    }

    // The object name given here is the one PermiteEditarMensagens searches for, so a rename must
    // be made in both.
    controls::DBRichEdit* editor(QWidget* pai, const char* objeto, const char* coluna) {
        auto* e = new controls::DBRichEdit(pai);
        e->setObjectName(QLatin1String(objeto));
        e->setDataSource(janela_->QueryCli, QLatin1String(coluna));
        return e;
    }

    // Cuts whatever lies past the limit, always from the end: with 260 characters, positions 255
    // to 260 are selected and five are removed. Typing in the middle of a full text therefore
    // pushes its last characters off. The removal fires textChanged again, but the second call
    // finds 255 and returns, which ends the recursion.
    void limitaMsgAE() {
        const QString t = mmMsgAE->toPlainText();
        if (t.size() <= kTamanhoMsgAE)
            return;
        QTextCursor c = mmMsgAE->textCursor();
        c.setPosition(kTamanhoMsgAE);
        c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        c.removeSelectedText();
    }

    // The token of the chosen field into the e-mail, at the place the operator left it; the
    // text keeps its look, and the remembered place moves past the token.
    void insereCampo(controls::DBRichEdit* ed, int& posicao) {
        // A list item can stay current after it is deselected, so both conditions are tested.
        QListWidgetItem* item = lstCampos->currentItem();
        if (!item || !item->isSelected())
            return;
        // An open record that is only being browsed is put into edit before the text changes. One
        // already in Edit or Insert is left as it is, and edit() is not called on a closed or
        // empty data set.
        data::DataSet& cli = *janela_->QueryCli;
        if (cli.isActive() && cli.state() != DataSetState::Edit &&
            cli.state() != DataSetState::Insert && !cli.isEmpty())
            cli.edit();
        posicao = ed->textCursor().position();
        const QString token = RelacionaCampoBD(item->text());
        QTextCursor c = ed->textCursor();
        // A text of nothing but blanks takes the token at its end. Otherwise the position is
        // bounded: characterCount() includes the final paragraph mark, so "Ola" counts 4 and its
        // last valid position is 3.
        if (ed->toPlainText().trimmed().isEmpty())
            c.movePosition(QTextCursor::End);
        else
            c.setPosition(qBound(0, posicao, int(ed->document()->characterCount() - 1)));
        // The token goes in bare, without delimiters or spaces; "Quebra de Linha" writes the
        // letters QL, not a line break.
        c.insertText(token);
        // textCursor() returned a copy, so the visible caret moves only when the cursor is set
        // back. Inserting QL at 5 leaves it at 7.
        ed->setTextCursor(c);
        posicao = c.position();
    }

    // Borrowed from monta, not owned.
    TfrmCadCliente* janela_ = nullptr;
    // These widgets are owned by their Qt parents and must not be deleted here; the pointers are
    // null until monta runs.
    controls::DBMemo* mmMsgAE = nullptr;
    controls::DBRichEdit* reMsgAETexto = nullptr;
    controls::DBRichEdit* reMsgInicia = nullptr;
    controls::DBRichEdit* reMsgCancela = nullptr;
    QListWidget* lstCampos = nullptr;
    QPushButton* btAddCampo = nullptr;
    QPushButton* btAddCampoCancela = nullptr;
    // The caret positions the operator left the two e-mails at.
    int posicaoInicia_ = 0;
    int posicaoCancela_ = 0;
};

}  // namespace

// Compares the whole caption exactly, including case and accents. An unknown caption gives an
// empty string, which cannot happen for captions taken from camposDisponiveis(), as both read the
// same table.
QString RelacionaCampoBD(const QString& item) {
    for (const CampoMensagem& c : kCampos)
        if (item == QString::fromUtf8(c.item))
            return QLatin1String(c.token);
    return {};
}

QStringList camposDisponiveis() {
    QStringList l;
    for (const CampoMensagem& c : kCampos)
        l << QString::fromUtf8(c.item);
    return l;
}

// Widgets that are not found are skipped, so the call does nothing for a page not yet built. The
// read-only state is set on the widget and on its data link, keeping the two in step.
void PermiteEditarMensagens(TfrmCadCliente& janela, bool permite) {
    for (const char* nome : {"reMsgAETexto", "reMsgEmailViagemInicia", "reMsgEmailViagemCancela"})
        if (auto* e = janela.findChild<controls::DBRichEdit*>(QLatin1String(nome))) {
            e->setReadOnly(!permite);
            e->dataLink().setReadOnly(!permite);
        }
    if (auto* m = janela.findChild<controls::DBMemo*>(QStringLiteral("mmMsgAE"))) {
        m->setReadOnly(!permite);
        m->dataLink().setReadOnly(!permite);
    }
    // The buttons need their own lock: read-only stops the user's typing, but an insertion through
    // a QTextCursor, as insereCampo does, would still change the text.
    for (const char* nome : {"btAddCampo", "btAddCampoCancela"})
        if (auto* b = janela.findChild<QPushButton*>(QLatin1String(nome)))
            b->setEnabled(permite);
}

// Registers a factory instead of an instance, so each call to it gives a new tab object with its
// own widget pointers.
void registraMensagens() {
    registraAba({50, [] { return std::make_unique<AbaMensagens>(); }});
}

}  // namespace kdv::customers
