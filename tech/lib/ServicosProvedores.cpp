#include "tech/lib/ServicosProvedores.h"

#include <QDomDocument>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstring>

#include "core/lib/Parametros.h"
#include "core/lib/UConexoes.h"
#include "core/lib/UCript.h"
#include "core/lib/USQL.h"
#include "platform/data/DataSet.h"
#include "tech/lib/UInternet.h"

namespace kdv::tech {

namespace {

constexpr int kTempoLimitePadraoS = 30;
constexpr int kRepeticoesCieloPadrao = 3;
constexpr int kPortaProxyPadrao = 80;

// How each provider's service is reached.
struct PerfilServico {
    Tecnologia tecnologia;
    bool segueRedirecionamento;
    const char* tipoConteudo;  // empty: none
    bool usaProxy;
    bool eventosContinuam;  // the exchange runs while the user interface's events turn
};

constexpr PerfilServico kPerfis[] = {
    {Tecnologia::GeoControl, true, "", false, true},
    {Tecnologia::Cielo, false, "", false, false},
    {Tecnologia::Sitrack, true, "application/x-www-form-urlencoded", true, false},
};

// Where each provider's parameters live in PARAM.
struct ColunasParam {
    Tecnologia tecnologia;
    const char* endereco;
    const char* usuario;
    const char* senha;
    const char* porta;  // appended to the address after ":"; nullptr: the address is whole
    bool usuarioEmClaro;
};

constexpr ColunasParam kColunas[] = {
    {Tecnologia::GeoControl, "DSSERVGEOCONTROL", "DSUSRGEOCONTROL", "DSSENHAGEOCONTROL",
     "NRPORTAGEOCONTROL", true},
    {Tecnologia::Cielo, "dsHostCielo", "dsUsrCielo", "dsSenhaCielo", nullptr, false},
    {Tecnologia::Sitrack, "dsHostSitrack", "dsUsrSitrack", "dsSenhaSitrack", nullptr, false},
};

template <typename Linha, size_t N>
const Linha& daTecnologia(const Linha (&tabela)[N], Tecnologia tecnologia) {
    for (const Linha& l : tabela)
        if (l.tecnologia == tecnologia)
            return l;
    throw std::invalid_argument("tecnologia sem serviço web");
}

int inteiroDaConfiguracao(const QString& chave, int padrao, int minimo) {
    bool ok = false;
    const int valor = Parametros().value(chave).trimmed().toInt(&ok);
    return ok && valor >= minimo ? valor : padrao;
}

QString desembaralha(const QString& texto) {
    return texto.isEmpty() ? QString() : CriptHex(texto, ChaveCriptHex(), false);
}

QString escapaXml(const QString& texto) {
    QString s = texto;
    s.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    s.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    s.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    s.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    return s;
}

// The declared ISO-8859-1: a character beyond it travels as a character reference.
QByteArray latin1(const QString& texto) {
    QByteArray bytes;
    bytes.reserve(texto.size());
    for (const QChar c : texto) {
        if (c.unicode() <= 0xFF)
            bytes.append(char(c.unicode()));
        else
            bytes.append("&#" + QByteArray::number(c.unicode()) + ';');
    }
    return bytes;
}

// A request document built on the document model: its serialisation without line breaks,
// behind the ISO-8859-1 declaration.
QByteArray serializa(const QDomDocument& documento) {
    QString xml = documento.toString(-1);
    xml.replace(QStringLiteral("\r\n\t"), QString());
    xml.replace(QStringLiteral("\r\n"), QString());
    xml.remove(QLatin1Char('\n'));
    return latin1(QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>") + xml);
}

// The parent by reference: a new document gets its body with its first element, so a copy
// taken before would stay a null node.
QDomElement filho(QDomDocument& documento, QDomNode& pai, const QString& nome,
                  const QString& texto = {}) {
    QDomElement e = documento.createElement(nome);
    if (!texto.isNull())
        e.appendChild(documento.createTextNode(texto));
    pai.appendChild(e);
    return e;
}

// Line and column (from 1) of a byte of an answer, for the message of a refusal.
QString posicao(const QByteArray& corpo, qsizetype i) {
    const qsizetype linha = std::count(corpo.cbegin(), corpo.cbegin() + i, '\n') + 1;
    const qsizetype inicio = i == 0 ? 0 : corpo.lastIndexOf('\n', i - 1) + 1;
    return QStringLiteral("(linha %1, coluna %2)").arg(linha).arg(i - inicio + 1);
}

// An encoding whose bytes below 0x80 are ASCII, so that the markup's bytes mean what the
// pre-scan takes them for (UTF-7 or EBCDIC would hide the markup from it).
bool codificacaoAceita(const QByteArray& nome) {
    static const QRegularExpression aceitas(
        QStringLiteral("^(UTF-?8|US-ASCII|ISO[-_]?8859-[0-9]{1,2}|WINDOWS-125[0-8]|CP125[0-8]|"
                       "LATIN-?1)$"),
        QRegularExpression::CaseInsensitiveOption);
    return aceitas.match(QString::fromLatin1(nome)).hasMatch();
}

// The encoding an XML declaration names (its text between "<?xml" and "?>"): true with an
// empty name when it names none; false when the name cannot be read.
bool codificacaoDeclarada(const QByteArray& declaracao, QByteArray& nome) {
    nome.clear();
    qsizetype i = declaracao.indexOf("encoding");
    if (i < 0)
        return true;
    i += 8;
    const auto branco = [&] {
        while (i < declaracao.size() && std::strchr(" \t\r\n", declaracao[i]) && declaracao[i])
            ++i;
    };
    branco();
    if (i >= declaracao.size() || declaracao[i] != '=')
        return false;
    ++i;
    branco();
    if (i >= declaracao.size() || (declaracao[i] != '"' && declaracao[i] != '\''))
        return false;
    const qsizetype fim = declaracao.indexOf(declaracao[i], i + 1);
    if (fim < 0)
        return false;
    nome = declaracao.mid(i + 1, fim - i - 1);
    return true;
}

// One pass over the bytes before the parser sees them, refusing what it would read in more than
// linear time or memory: a document type or entity declaration (entities multiply the text),
// an element with more attributes than the limit (the parser checks each attribute against the
// previous ones), a NUL byte (an encoding wider than a byte) or a declared encoding whose markup
// is not ASCII. Comments, CDATA sections and processing instructions are passed over as the
// parser passes over them; where the answer is malformed the parser stops there itself. Empty
// when the answer may be parsed.
QString exameLinear(const QByteArray& corpo) {
    if (corpo.size() > kMaxBytesXmlServico)
        return QStringLiteral("resposta do serviço com %1 bytes, acima do limite de %2 bytes")
            .arg(corpo.size())
            .arg(kMaxBytesXmlServico);
    if (const qsizetype nulo = corpo.indexOf('\0'); nulo >= 0)
        return QStringLiteral("resposta do serviço com um byte nulo ") + posicao(corpo, nulo);
    const qsizetype n = corpo.size();
    const auto comeca = [&](qsizetype i, const char* texto) {
        return QByteArrayView(corpo).sliced(i).startsWith(QByteArrayView(texto));
    };
    qsizetype i = 0;
    while ((i = corpo.indexOf('<', i)) >= 0) {
        if (comeca(i, "<!--") || comeca(i, "<![CDATA[")) {
            const bool comentario = comeca(i, "<!--");
            const qsizetype fim = corpo.indexOf(comentario ? "-->" : "]]>", i + 4);
            if (fim < 0)
                break;
            i = fim + 3;
        } else if (comeca(i, "<!")) {
            return QStringLiteral(
                       "resposta do serviço com declaração de tipo de documento ou de entidade ") +
                   posicao(corpo, i);
        } else if (comeca(i, "<?")) {
            const qsizetype fim = corpo.indexOf("?>", i + 2);
            if (fim < 0)
                break;
            const QByteArray instrucao = corpo.mid(i + 2, fim - i - 2);
            qsizetype alvo = 0;
            while (alvo < instrucao.size() && !std::strchr(" \t\r\n", instrucao[alvo]))
                ++alvo;
            QByteArray nome;
            if (instrucao.left(alvo).toLower() == "xml" &&
                (!codificacaoDeclarada(instrucao, nome) ||
                 (!nome.isEmpty() && !codificacaoAceita(nome))))
                return QStringLiteral("resposta do serviço na codificação \"%1\", que não é lida ")
                           .arg(QString::fromLatin1(nome)) +
                       posicao(corpo, i);
            i = fim + 2;
        } else {
            // a tag: each attribute holds one "=" outside its quoted value
            int atributos = 0;
            char aspa = 0;
            qsizetype j = i + 1;
            for (; j < n; ++j) {
                const char c = corpo[j];
                if (aspa) {
                    if (c == aspa)
                        aspa = 0;
                } else if (c == '"' || c == '\'') {
                    aspa = c;
                } else if (c == '>' || c == '<') {
                    break;
                } else if (c == '=' && ++atributos > kMaxAtributosXmlServico) {
                    return QStringLiteral(
                               "resposta do serviço com mais de %1 atributos num "
                               "elemento ")
                               .arg(kMaxAtributosXmlServico) +
                           posicao(corpo, i);
                }
            }
            i = j;
        }
    }
    return {};
}

// Reads an answer in one streaming pass, which holds one path and no tree: the visitor sees
// each element's start and end with its level (the document element is 1) and each text with
// the level of the element holding it. Text of blanks alone (any Unicode space, outside CDATA
// sections) is left out, as the document model leaves it out. Names are read as written, prefixes
// included, without namespace processing.
template <typename Visita>
bool percorreResposta(const QByteArray& corpo, QString& erro, Visita&& visita) {
    erro = exameLinear(corpo);
    if (!erro.isEmpty())
        return false;
    // Fed in pieces, the parser holds one piece decoded at a time, not the whole answer.
    constexpr qsizetype kPedaco = 64 * 1024;
    QXmlStreamReader leitor;
    leitor.setNamespaceProcessing(false);
    qsizetype dado = 0;
    const auto onde = [&] {
        return QStringLiteral("(linha %1, coluna %2)")
            .arg(leitor.lineNumber())
            .arg(leitor.columnNumber());
    };
    int nivel = 0;
    while (!leitor.atEnd() || leitor.error() == QXmlStreamReader::PrematureEndOfDocumentError) {
        const QXmlStreamReader::TokenType token = leitor.readNext();
        if (leitor.error() == QXmlStreamReader::PrematureEndOfDocumentError) {
            if (dado >= corpo.size())
                break;
            leitor.addData(corpo.mid(dado, kPedaco));
            dado += kPedaco;
            continue;
        }
        switch (token) {
            case QXmlStreamReader::StartElement:
                if (++nivel > kMaxNiveisXmlServico) {
                    erro = QStringLiteral("resposta do serviço com mais de %1 níveis de elementos ")
                               .arg(kMaxNiveisXmlServico) +
                           onde();
                    return false;
                }
                visita(leitor, nivel);
                break;
            case QXmlStreamReader::EndElement:
                visita(leitor, nivel);
                --nivel;
                break;
            case QXmlStreamReader::Characters:
                if (!leitor.isWhitespace() &&
                    (leitor.isCDATA() || !leitor.text().trimmed().isEmpty()))
                    visita(leitor, nivel);
                break;
            case QXmlStreamReader::DTD:
            case QXmlStreamReader::EntityReference:
                erro = QStringLiteral(
                           "resposta do serviço com declaração de tipo de documento ou de "
                           "entidade ") +
                       onde();
                return false;
            default:
                break;
        }
    }
    if (!leitor.hasError())
        return true;
    erro = leitor.errorString() + QLatin1Char(' ') + onde();
    return false;
}

// The first child element of each name under the element being read, and its text (all the
// texts inside it, in order), as the document model's firstChildElement(name).text().
class TextosDosFilhos {
public:
    explicit TextosDosFilhos(const QStringList& nomes) : campos_(nomes.size()) {
        for (int k = 0; k < nomes.size(); ++k)
            indices_.insert(nomes[k], k);
    }
    // A new parent element: nothing found yet.
    void limpa() {
        for (Campo& c : campos_)
            c = {};
        lendo_ = -1;
    }
    // Follows the reader inside the parent, whose children are at nivelFilho.
    void acompanha(const QXmlStreamReader& leitor, int nivel, int nivelFilho) {
        if (nivel == nivelFilho && leitor.isStartElement()) {
            const int k = indices_.value(leitor.qualifiedName().toString(), -1);
            lendo_ = k >= 0 && !campos_[k].presente ? k : -1;
            if (lendo_ >= 0)
                campos_[lendo_].presente = true;
        } else if (nivel == nivelFilho && leitor.isEndElement()) {
            lendo_ = -1;
        } else if (lendo_ >= 0 && nivel >= nivelFilho && leitor.isCharacters()) {
            campos_[lendo_].texto += leitor.text();
        }
    }
    bool presente(int k) const { return campos_[k].presente; }
    QString texto(int k) const { return campos_[k].texto; }

private:
    struct Campo {
        bool presente = false;
        QString texto;
    };
    QHash<QString, int> indices_;
    QList<Campo> campos_;
    int lendo_ = -1;
};

}  // namespace

int TempoLimiteServicoMs() {
    return MilissegundosDaConfiguracao(kChaveHttpTempoLimite, kTempoLimitePadraoS);
}

int RepeticoesCielo() {
    return inteiroDaConfiguracao(kChaveCieloRepeticoes, kRepeticoesCieloPadrao, 0);
}

QString ParametrosServico::usuarioClaro() const {
    return usuarioEmClaro ? usuario : desembaralha(usuario);
}

QString ParametrosServico::senhaClara() const {
    return desembaralha(senha);
}

std::optional<ParametrosServico> LeParametrosServico(Tecnologia tecnologia) {
    const ColunasParam& c = daTecnologia(kColunas, tecnologia);
    QString colunas =
        QStringLiteral("%1, %2, %3")
            .arg(QLatin1String(c.endereco), QLatin1String(c.usuario), QLatin1String(c.senha));
    if (c.porta)
        colunas += QStringLiteral(", ") + QLatin1String(c.porta);
    data::DataSet q(data::ConnectionFamily::Ado, lib::conexaoAdoGeral().name());
    if (!AdoSelectSQL(q, QStringLiteral("SELECT %1 FROM PARAM (NOLOCK)").arg(colunas), true))
        return std::nullopt;
    ParametrosServico p;
    p.usuarioEmClaro = c.usuarioEmClaro;
    if (q.isEmpty())
        return p;
    p.endereco = q.field(0)->asString();
    p.usuario = q.field(1)->asString();
    p.senha = q.field(2)->asString();
    if (c.porta)
        p.endereco += QLatin1Char(':') + q.field(3)->asString();
    return p;
}

http::PostRequest RequisicaoHttpServico(Tecnologia tecnologia, const QString& endereco,
                                        const QByteArray& corpo) {
    const PerfilServico& perfil = daTecnologia(kPerfis, tecnologia);
    http::PostRequest r;
    r.url = endereco;
    r.body = corpo;
    r.contentType = perfil.tipoConteudo;
    r.headers = {{"Accept", "text/html, */*"},
                 {"User-Agent", "Mozilla/3.0 (compatible; Indy Library)"}};
    r.followRedirects = perfil.segueRedirecionamento;
    r.timeoutMs = TempoLimiteServicoMs();
    if (perfil.usaProxy) {
        const NameValueList& p = Parametros();
        r.proxy.host = p.value(kChaveSitrackProxyServidor).trimmed();
        r.proxy.port = inteiroDaConfiguracao(kChaveSitrackProxyPorta, kPortaProxyPadrao, 1);
        r.proxy.user = p.value(kChaveSitrackProxyUsuario).trimmed();
        if (!r.proxy.host.isEmpty())
            r.proxy.password = desembaralha(p.value(kChaveSitrackProxySenha).trimmed());
    }
    return r;
}

http::PostResponse PostaServico(Tecnologia tecnologia, const QString& endereco,
                                const QByteArray& corpo) {
    const http::PostRequest r = RequisicaoHttpServico(tecnologia, endereco, corpo);
    return daTecnologia(kPerfis, tecnologia).eventosContinuam ? http::postWhileEventsTurn(r)
                                                              : http::post(r);
}

QByteArray RequisicaoGeoControl(const QString& usuario, const QString& senha) {
    return (QStringLiteral("<?xml version=\"1.0\" ?> <MSG TIPO_MSG=\"REQUISITAR_LISTA_VEICULOS\" "
                           "ID_MSG=\"0\"> <USUARIO>") +
            escapaXml(usuario) + QStringLiteral("</USUARIO> <SENHA>") + escapaXml(senha) +
            QStringLiteral("</SENHA> <VEICULOS></VEICULOS></MSG>"))
        .toUtf8();
}

QByteArray RequisicaoGeoControl(const QString& usuario, const QString& senha,
                                const QString& idVeiculo) {
    return (QStringLiteral("<?xml version=\"1.0\" ?> <MSG TIPO_MSG=\"REQUISITAR_LISTA_VEICULOS\" "
                           "ID_MSG=\"0\"> <USUARIO>") +
            escapaXml(usuario) + QStringLiteral("</USUARIO> <SENHA>") + escapaXml(senha) +
            QStringLiteral("</SENHA> <VEICULOS>") + escapaXml(idVeiculo) +
            QStringLiteral("</VEICULOS></MSG>"))
        .toUtf8();
}

QByteArray RequisicaoCielo(const QString& usuario, const QString& senha, const QString& endRastr) {
    QDomDocument d;
    QDomElement busca = filho(d, d, QStringLiteral("BUSCA"));
    busca.setAttribute(QStringLiteral("tipo"), QStringLiteral("info"));
    filho(d, busca, QStringLiteral("Autenticacao"), senha)
        .setAttribute(QStringLiteral("id"), usuario);
    filho(d, busca, QStringLiteral("Ident"), endRastr);
    return serializa(d);
}

QByteArray RequisicaoSitrack(const QString& usuario, const QString& senha,
                             const QString& endRastr) {
    QDomDocument d;
    QDomElement raiz = filho(d, d, QStringLiteral("paramRequest"));
    filho(d, raiz, QStringLiteral("authentication"), senha)
        .setAttribute(QStringLiteral("user"), usuario);
    filho(d, raiz, QStringLiteral("holder"), endRastr);
    return serializa(d);
}

bool ExaminaXmlServico(const QByteArray& corpo, QString& erro) {
    return percorreResposta(corpo, erro, [](const QXmlStreamReader&, int) {});
}

bool LeListaGeoControl(const QByteArray& corpo, const QString& endRastr, QString& idVeiculo,
                       QString& erro) {
    // The vehicles are the document element's children; of each, its first unit and first id.
    TextosDosFilhos campos({QStringLiteral("FK_NRSERIEMODULO"), QStringLiteral("PK_IDVEICULO")});
    std::optional<QString> achado;
    const bool lida = percorreResposta(corpo, erro, [&](const QXmlStreamReader& leitor, int nivel) {
        if (achado)
            return;
        if (nivel == 2 && leitor.isStartElement())
            campos.limpa();
        campos.acompanha(leitor, nivel, 3);
        if (nivel == 2 && leitor.isEndElement() && campos.texto(0) == endRastr)
            achado = campos.texto(1);
    });
    idVeiculo = lida ? achado.value_or(QString()) : QString();
    return lida;
}

bool LeVeiculoGeoControl(const QByteArray& corpo, int saidas, VeiculoGeoControl& veiculo,
                         QString& erro) {
    QStringList nomes;
    for (int n = 1; n <= saidas; ++n)
        nomes << QStringLiteral("DSSAIDAD") + QString::number(n);
    TextosDosFilhos campos(nomes);
    bool existe = false;
    bool lido = false;  // the vehicle ended
    const bool lida = percorreResposta(corpo, erro, [&](const QXmlStreamReader& leitor, int nivel) {
        if (lido)
            return;
        if (nivel == 2 && leitor.isStartElement())
            existe = true;
        campos.acompanha(leitor, nivel, 3);
        if (nivel == 2 && leitor.isEndElement())
            lido = true;
    });
    veiculo = {};
    if (!lida)
        return false;
    veiculo.existe = existe;
    for (int n = 0; n < saidas; ++n)
        veiculo.saidas << campos.texto(n);
    return true;
}

int SaidasGeoControl(const QList<ComandoGeoControl>& comandos) {
    return int(comandos.size() + 1) / 2;
}

QList<ItemGeoControl> ItensGeoControl(const QList<ComandoGeoControl>& comandos,
                                      const VeiculoGeoControl& veiculo) {
    QList<ItemGeoControl> itens;
    int saida = 1;
    for (int i = 0; i < comandos.size();) {
        const ComandoGeoControl& c = comandos[i];
        if (c.descricao == QStringLiteral("FINALIZAR PÂNICO") ||
            c.descricao == QStringLiteral("SOLICITA POSIÇÃO") || c.flVisualizaCMDComposto != 0) {
            itens.append({i, c.descricao});
            ++i;
            continue;
        }
        const QString nome = veiculo.saida(saida);
        if (!nome.isEmpty())
            for (int k = i; k < qMin(i + 2, int(comandos.size())); ++k)
                itens.append({k, comandos[k].descricao + QLatin1Char(' ') + nome});
        ++saida;
        i += 2;
    }
    return itens;
}

QByteArray LimpaRespostaCielo(const QByteArray& corpo) {
    QByteArray limpa = corpo;
    limpa.replace("UTF-8", "ISO-8859-1");
    limpa.replace("&", "");
    return limpa;
}

bool LeRespostaCielo(const QByteArray& limpa, RespostaCielo& resposta, QString& erro) {
    // The document element's first child, its first COMANDOS, and of each command in it the
    // first CODIGO and VERSAO and whether it has a CODIGODESC.
    static const QString kComandos = QStringLiteral("COMANDOS");
    RespostaCielo r;
    TextosDosFilhos campos(
        {QStringLiteral("CODIGO"), QStringLiteral("VERSAO"), QStringLiteral("CODIGODESC")});
    bool nosComandos = false;
    bool lido = false;  // the first child ended
    const bool lida = percorreResposta(limpa, erro, [&](const QXmlStreamReader& leitor, int nivel) {
        if (lido || nivel < 2)
            return;
        if (nivel == 2) {
            r.temFilhos = true;
            lido = leitor.isEndElement();
            return;
        }
        if (nivel == 3) {
            if (leitor.isStartElement() && !r.temComandos && leitor.qualifiedName() == kComandos)
                r.temComandos = nosComandos = true;
            else if (leitor.isEndElement())
                nosComandos = false;
            return;
        }
        if (!nosComandos || r.codigos.size() >= kMaxCodigosServico)
            return;
        if (nivel == 4 && leitor.isStartElement())
            campos.limpa();
        campos.acompanha(leitor, nivel, 5);
        if (nivel == 4 && leitor.isEndElement()) {
            r.codigos << (campos.presente(2) ? QString() : campos.texto(0));
            r.nivel = campos.texto(1);
        }
    });
    if (!lida)
        return false;
    resposta = r;
    return true;
}

bool LeRespostaSitrack(const QByteArray& corpo, QStringList& codigos, QString& erro) {
    // The elements of the document element's first child, from the second on.
    static const QString kId = QStringLiteral("id");
    QStringList lidos;
    int filhos = 0;     // children of the document element begun
    int elementos = 0;  // elements of the list begun
    const bool lida = percorreResposta(corpo, erro, [&](const QXmlStreamReader& leitor, int nivel) {
        if (!leitor.isStartElement())
            return;
        if (nivel == 2)
            ++filhos;
        if (nivel != 3 || filhos != 1 || ++elementos < 2 || lidos.size() >= kMaxCodigosServico)
            return;
        QString id;
        for (const QXmlStreamAttribute& a : leitor.attributes())
            if (a.qualifiedName() == kId)
                id = a.value().toString();
        lidos << id;
    });
    if (!lida)
        return false;
    codigos = lidos;
    return true;
}

QStringList CodigosValidos(const QStringList& codigos) {
    QStringList validos;
    for (const QString& c : codigos) {
        if (c.isEmpty())
            break;
        validos << c;
    }
    return validos;
}

}  // namespace kdv::tech
