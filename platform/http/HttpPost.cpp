/*
 * Sends an HTTP POST through libcurl and hands back the status, the body and, on failure, a text
 * for the operator. The blocking call builds the headers, proxy address and options, lets two
 * callbacks collect the body and status line during the transfer, then sorts the outcome into
 * success or error. The second entry point runs that same call on a worker thread while the
 * calling thread keeps handling events, and joins the worker before it returns.
 */
#include "platform/http/HttpPost.h"

#include <curl/curl.h>

#include <QObject>
#include <QThread>
#include <atomic>
#include <memory>
#include <mutex>

#include "platform/base/EventWait.h"

namespace kdv::http {

namespace {

constexpr long kMaxRedirecionamentos = 15;

void iniciaCurl() {
    // Posts can start on several threads at once; call_once makes the later ones wait until the
    // global set-up is complete.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A body can arrive in several pieces, so each is appended. Returning a count other than the one
// received would make libcurl abort the transfer.
size_t recebeCorpo(char* dados, size_t tamanho, size_t n, void* destino) {
    static_cast<QByteArray*>(destino)->append(dados, qsizetype(tamanho * n));
    return tamanho * n;
}

// Keeps the status line of each answer; the last one is the answer that counts (after a
// redirect or a proxy's tunnel reply).
size_t recebeCabecalho(char* dados, size_t tamanho, size_t n, void* destino) {
    // The header data is not null-terminated, so its length has to be passed.
    const QByteArray linha(dados, qsizetype(tamanho * n));
    if (linha.startsWith("HTTP/"))
        *static_cast<QByteArray*>(destino) = linha.trimmed();
    return tamanho * n;
}

// The operator reads these texts in the windows' boxes; libcurl's own are English. What has no
// text of its own keeps libcurl's after a Portuguese sentence.
QString textoFalha(CURLcode codigo, long limiteMs, const char* detalhe) {
    switch (codigo) {
        case CURLE_OPERATION_TIMEDOUT:
            // Rounds up to whole seconds: a limit of 1500 ms reads as 2 s, 30000 ms as 30 s.
            return QStringLiteral("O servidor não respondeu em %1 s.").arg((limiteMs + 999) / 1000);
        case CURLE_COULDNT_CONNECT:
            return QStringLiteral("Não foi possível conectar ao servidor.");
        case CURLE_COULDNT_RESOLVE_HOST:
            return QStringLiteral("O servidor não foi encontrado (endereço desconhecido).");
        case CURLE_COULDNT_RESOLVE_PROXY:
            return QStringLiteral("O servidor proxy não foi encontrado (endereço desconhecido).");
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
            return QStringLiteral("O endereço do servidor não é um endereço http ou https válido.");
        case CURLE_TOO_MANY_REDIRECTS:
            return QStringLiteral("O servidor redirecionou o pedido vezes demais.");
        case CURLE_GOT_NOTHING:
            return QStringLiteral("O servidor encerrou a conexão sem responder.");
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
            return QStringLiteral("Não foi possível estabelecer a conexão segura com o servidor.");
        default:
            // The error buffer stays empty when libcurl has no detail to add; the code's general
            // text then stands in.
            return QStringLiteral("Falha na comunicação com o servidor: ") +
                   QString::fromUtf8(detalhe[0] ? detalhe : curl_easy_strerror(codigo));
    }
}

struct LiberaCurl {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct LiberaLista {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

QByteArray enderecoProxy(const Proxy& proxy) {
    QByteArray host = proxy.host.trimmed().toUtf8();
    if (host.contains(':') && !host.startsWith('['))
        host = '[' + host + ']';
    return "http://" + host + ':' + QByteArray::number(proxy.port > 0 ? proxy.port : 80);
}

}  // namespace

PostResponse post(const PostRequest& request) {
    iniciaCurl();
    PostResponse r;
    const std::unique_ptr<CURL, LiberaCurl> curl(curl_easy_init());
    if (!curl) {
        r.error = QStringLiteral("Não foi possível iniciar o cliente HTTP.");
        return r;
    }
    // libcurl adds a form content type to every POST unless the header is given empty.
    QList<QByteArray> linhas{"Content-Type: " + request.contentType};
    if (request.contentType.isEmpty())
        linhas.first() = "Content-Type:";
    for (const auto& [nome, valor] : request.headers)
        linhas << nome + ": " + valor;
    curl_slist* lista = nullptr;
    for (const QByteArray& l : linhas) {
        // The append copies the text and, on failure, returns null while leaving the old list
        // intact. That is why the result goes into a second variable first: the old list can still
        // be freed.
        curl_slist* nova = curl_slist_append(lista, l.constData());
        if (!nova) {
            curl_slist_free_all(lista);
            r.error = QStringLiteral("Não foi possível iniciar o cliente HTTP.");
            return r;
        }
        lista = nova;
    }
    const std::unique_ptr<curl_slist, LiberaLista> cabecalhos(lista);

    const QByteArray url = request.url.trimmed().toUtf8();
    const QByteArray proxy =
        request.proxy.host.trimmed().isEmpty() ? QByteArray("") : enderecoProxy(request.proxy);
    const QByteArray usuarioProxy = request.proxy.user.toUtf8();
    const QByteArray senhaProxy = request.proxy.password.toUtf8();
    // Used for both the connection phase and the whole transfer, so connecting takes its time out
    // of the same total.
    const long limite = long(request.timeoutMs > 0 ? request.timeoutMs : 30000);
    char erro[CURL_ERROR_SIZE] = {};
    QByteArray statusLinha;

    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_DEFAULT_PROTOCOL, "http");
    curl_easy_setopt(c, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_0));
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    // libcurl keeps this pointer without copying the data, so the request's body must stay
    // unchanged until the transfer returns.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.constData());
    // An explicit size lets the body contain zero bytes; without it libcurl would measure the body
    // with strlen.
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, cabecalhos.get());
    // By libcurl's default, a followed 301, 302 or 303 is repeated as a GET without the body,
    // while 307 and 308 repeat the POST.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, kMaxRedirecionamentos);
    // An empty proxy also keeps the environment's proxy variables out.
    curl_easy_setopt(c, CURLOPT_PROXY, proxy.constData());
    if (!proxy.isEmpty() && !usuarioProxy.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_PROXYAUTH, long(CURLAUTH_BASIC));
        curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, usuarioProxy.constData());
        curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, senhaProxy.constData());
    }
    curl_easy_setopt(c, CURLOPT_FORBID_REUSE, 1L);
    // Keeps libcurl from using signals for its time-outs, which is needed because this code also
    // runs on worker threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, limite);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, limite);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, erro);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, recebeCorpo);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &r.body);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, recebeCabecalho);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &statusLinha);

    const CURLcode codigo = curl_easy_perform(c);
    long status = 0;
    // Read before the result is checked, so a transfer that breaks off after the headers still
    // reports its status: a time-out in the middle of a 200 answer gives status 200, an error text
    // and ok false. Without any answer it is 0.
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    r.status = int(status);
    if (codigo != CURLE_OK) {
        r.error = textoFalha(codigo, limite, erro);
        return r;
    }
    // The body received is kept beside the error, so a 404 returns its page as well. With
    // redirects not followed, a 302 ends here too.
    if (r.status >= 300) {
        r.error = QString::fromLatin1(statusLinha);
        return r;
    }
    r.ok = true;
    return r;
}

PostResponse postWhileEventsTurn(const PostRequest& request) {
    PostResponse resposta;
    std::atomic<bool> pronto{false};
    // The worker uses the request and these locals by reference, so this function must not return
    // before the thread has ended. The flag is set after the response is complete.
    const std::unique_ptr<QThread> trabalho(QThread::create([&] {
        resposta = post(request);
        pronto = true;
    }));
    // The end of the worker is an event on this thread, so the wait below wakes at once.
    QObject despertador;
    QObject::connect(trabalho.get(), &QThread::finished, &despertador, [] {});
    trabalho->start();
    const int limite = request.timeoutMs > 0 ? request.timeoutMs : 30000;
    // The extra five seconds let the transfer's own limit run out first: 30000 ms there against
    // 35000 ms here.
    ui::waitUntil([&] { return pronto.load(); }, limite + 5000);
    // Joins the worker even if the wait above gave up; destroying a QThread that is still running
    // would abort the program, and the response may be read only after this.
    trabalho->wait();  // the exchange's own time-out ends it
    return resposta;
}

}  // namespace kdv::http
