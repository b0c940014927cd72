// korvid-dde: sends a macro to a running Korvid ("CLOSE", "pf(123)", "veic(45)", "prop(45)").

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

#include "app/dde/DdeClient.h"

namespace {

// Exit codes, as the usage text lists them.
enum Saida {
    // These numbers are written out again by hand in kAjuda, so a value changed or added here must
    // be edited in that text too.
    kExecutada = 0,
    kRecusada = 1,
    kUsoIncorreto = 2,
    kSemServidor = 3,
    kSemResposta = 4,
    kIgnorada = 5,
};

constexpr const char* kUsoCurto =
    "uso: korvid-dde [--service SERVIÇO] [--topic TÓPICO] [--] MACRO\n"
    "     korvid-dde --help\n";

constexpr const char* kAjuda =
    "\n"
    "Envia uma macro à conversa do Korvid em execução (serviço \"Korvid\",\n"
    "tópico \"ddeKorvid\", salvo indicação em contrário):\n"
    "  CLOSE      fecha o módulo (o Korvid pergunta se deve sair)\n"
    "  pf(N)      mostra a pessoa de código N\n"
    "  veic(N)    mostra o veículo de código N\n"
    "  prop(N)    mostra o proprietário do veículo de código N\n"
    "\n"
    "Códigos de saída:\n"
    "  0  macro executada\n"
    "  1  macro recusada (o motivo vai para a saída de erro)\n"
    "  2  uso incorreto\n"
    "  3  o Korvid não está em execução\n"
    "  4  o Korvid não respondeu a tempo\n"
    "  5  macro ignorada (não pede nada que o Korvid faça)\n";

// Returns the exit code after printing, so main can report the error and leave in one statement.
// The text goes to stderr; only --help writes to stdout.
int usoIncorreto(const char* motivo) {
    std::fprintf(stderr, "korvid-dde: %s\n%s", motivo, kUsoCurto);
    return kUsoIncorreto;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString service = QStringLiteral("Korvid");
    QString topic = QStringLiteral("ddeKorvid");
    // Options are read only ahead of the macro: "--topic X CLOSE" takes two arguments and stops at
    // CLOSE. A "--" is consumed before the break, so a macro starting with a dash can follow it.
    while (!args.isEmpty() && args.first().startsWith(QLatin1Char('-'))) {
        const QString option = args.takeFirst();
        if (option == QLatin1String("--"))
            break;
        if (option == QLatin1String("--help") || option == QLatin1String("-h")) {
            std::printf("%s%s", kUsoCurto, kAjuda);
            return kExecutada;
        }
        // Rejecting other names first means an unknown option never swallows the next argument,
        // and lets the assignment below treat anything but --service as --topic.
        if (option != QLatin1String("--service") && option != QLatin1String("--topic"))
            return usoIncorreto("opção desconhecida.");
        if (args.isEmpty())
            return usoIncorreto("falta o valor da opção.");
        (option == QLatin1String("--service") ? service : topic) = args.takeFirst();
    }
    // A macro containing spaces has to arrive quoted as one argument, otherwise it counts as
    // several.
    if (args.size() != 1)
        return usoIncorreto(args.isEmpty() ? "falta a macro." : "uma macro por vez.");
    QString answer;
    switch (kdv::app::sendDdeMacro(service, topic, args.first(), &answer)) {
        case kdv::app::DdeSendResult::Ok:
            return kExecutada;
        case kdv::app::DdeSendResult::Ignored:
            std::fprintf(stderr, "Macro ignorada pelo Korvid.\n");
            return kIgnorada;
        case kdv::app::DdeSendResult::Refused:
            // Only a refusal prints the answer text; the other outcomes have fixed messages or
            // none.
            std::fprintf(stderr, "%s\n", qPrintable(answer));
            return kRecusada;
        case kdv::app::DdeSendResult::NoServer:
            std::fprintf(stderr, "Korvid não está em execução (%s).\n", qPrintable(service));
            return kSemServidor;
        case kdv::app::DdeSendResult::Timeout:
            std::fprintf(stderr, "Korvid não respondeu a tempo.\n");
            return kSemResposta;
    }
    // Reached only when the result matches no case above; the switch has no default, so this
    // supplies the exit code.
    return kSemResposta;
}
