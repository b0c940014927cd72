/*
 * Turns database error messages into texts an operator can understand and shows them.
 * MostraErroBanco searches the message for known fragments in a fixed order; the first match
 * decides between silence, a fixed text, or that text followed by the system's message, and an
 * unmatched message is shown as it came. runShowingError wraps a step so that its exceptions end
 * in this path and the caller just gets false.
 */
#include "core/lib/UErroBanco.h"

#include <array>

#include "core/lib/UpperAscii.h"
#include "platform/base/MessageService.h"
#include "platform/data/DataSetError.h"
#include "platform/db/DbError.h"

namespace kdv {

namespace {

// The texts are known by position, counted from 1, and the rules below use those numbers.
// Inserting or reordering entries would change what the rules show; a new text belongs at the end.
const std::array<QString, 6> kTextos = {
    QStringLiteral("Este registro está sendo referenciado em outros cadastros e não pode ser "
                   "excluído!"),
    QStringLiteral("Ocorreu duplicidade de valores. Verifique a existência de outro registro com "
                   "as mesmas informações!"),
    QStringLiteral("Campo obrigatório não foi preenchido. Verifique!"),
    QStringLiteral("Não utilize aspas!"),
    QStringLiteral("Outro usuário está alterando um registro que você está tentando acessar. "
                   "Aguarde alguns momentos e tente novamente."),
    QStringLiteral("Valor atribuído para um campo com referência em outra tabela não possui "
                   "correspondência."),
};

// Nada shows nothing, Texto shows the numbered text, and Detalhe adds the original message to it.
enum class Acao { Nada, Texto, Detalhe };

struct Regra {
    QStringList contem;  // any of them
    bool maiusculas;     // compare against the message upper-cased by the execute helpers' rule
    Acao acao;
    // A number for TextoMsgBanco, starting at 1; the rule with Acao::Nada carries 0 because it
    // shows no text.
    int texto;
};

// Tested in this order; the first rule that matches decides. The accented "í" of the last
// Portuguese rules stays lower case because upper-casing leaves accented letters alone.
const QList<Regra>& regras() {
    // Fragments flagged true must be written in ASCII capitals, since the message is upper-cased
    // before the comparison: "Lock time out" is found by "LOCK TIME". The others must match the
    // message's own case. A general fragment placed above a more specific one would take its
    // messages.
    static const QList<Regra> table = {
        {{"At beginning of table", "At end of table"}, false, Acao::Nada, 0},
        {{"violation of FOREIGN KEY"}, false, Acao::Texto, 1},
        {{"duplicate value", "violation of PRIMARY or UNIQUE KEY"}, false, Acao::Texto, 2},
        {{"Field value required"}, false, Acao::Texto, 3},
        {{"Missing right quote"}, false, Acao::Texto, 4},
        {{"non-null values"}, false, Acao::Texto, 3},
        {{"Key value for constraint "}, false, Acao::Texto, 1},
        {{"Cannot insert a null into column", "column does not allow nulls"},
         false,
         Acao::Texto,
         3},
        {{"LOCK TIME"}, true, Acao::Texto, 5},
        {{"Cannot DELETE", "Attempt to insert the value NULL"}, false, Acao::Texto, 1},
        {{"duplicate key"}, false, Acao::Detalhe, 2},
        {{"duplicate. key"}, false, Acao::Detalhe, 2},
        {{"00383"}, false, Acao::Texto, 1},
        {{"00805"}, false, Acao::Texto, 2},
        {{"00382"}, false, Acao::Texto, 6},
        {{"00341"}, false, Acao::Texto, 3},
        {{"DUPLICATE VALUE"}, true, Acao::Texto, 2},
        {{"VALORES DUPLICADOS"}, true, Acao::Texto, 2},
        {{"MASTER HAS DETAIL"}, true, Acao::Texto, 1},
        {{QStringLiteral("SER EXCLUíDO")}, true, Acao::Texto, 1},
        {{QStringLiteral("POSSíVEL EXCLUIR")}, true, Acao::Texto, 1},
        {{"MASTER RECORD MISSING"}, true, Acao::Texto, 1},
        {{"INSERT A NULL"}, true, Acao::Texto, 3},
    };
    return table;
}

void mostra(const QString& text) {
    ui::showMessage(ui::MsgIcon::Information, kCaptionBancoDados, text);
}

}  // namespace

QString TextoMsgBanco(int numero) {
    // Numbers outside 1 to 6 give an empty text instead of reading past the array.
    return numero >= 1 && numero <= int(kTextos.size()) ? kTextos[numero - 1] : QString();
}

QString MensagemDoErro(const std::exception& e) {
    // These two types carry their message as a QString, which is preferred; for other exceptions
    // what() is decoded as UTF-8.
    if (const auto* db = dynamic_cast<const db::DatabaseError*>(&e))
        return db->message();
    if (const auto* provider = dynamic_cast<const db::ProviderError*>(&e))
        return provider->message();
    return QString::fromUtf8(e.what());
}

void MostraErroBanco(const std::exception& e) {
    MostraErroBanco(MensagemDoErro(e));
}

void MostraErroBanco(const QString& message) {
    const QString upper = upperAscii(message);
    for (const Regra& regra : regras()) {
        // Only the comparison uses the upper-cased copy; what is shown comes from the untouched
        // message.
        const QString& alvo = regra.maiusculas ? upper : message;
        bool casou = false;
        for (const QString& trecho : regra.contem)
            casou = casou || alvo.contains(trecho, Qt::CaseSensitive);
        if (!casou)
            continue;
        switch (regra.acao) {
            case Acao::Nada:
                // Reaching the start or end of a table is not reported, so the operator sees no
                // box.
                return;
            case Acao::Texto:
                MostraMsgBanco(regra.texto);
                return;
            case Acao::Detalhe:
                // "Cannot insert duplicate key row", for example, matches no earlier rule and
                // arrives here with text 2, followed by the message itself.
                MostraErroBancoDetalhe(regra.texto, message);
                return;
        }
    }
    mostra(message);
}

bool runShowingError(const std::function<bool()>& step) {
    try {
        return step();
    } catch (const data::Abort&) {
        // An Abort ends the step quietly. Handlers are tried in order, so this one must stay above
        // the general one, which would show a box if Abort is a std::exception too.
        return false;
    } catch (const std::exception& e) {
        MostraErroBanco(e);
        // The caller sees the same false as when the step itself answers false, but here the
        // operator has already been told.
        return false;
    }
}

void MostraMsgBanco(int numero) {
    mostra(TextoMsgBanco(numero));
}

void MostraErroBancoDetalhe(int numero, const QString& message) {
    mostra(TextoMsgBanco(numero) + QStringLiteral("\n\nMensagem do sistema: ") + message);
}

}  // namespace kdv
