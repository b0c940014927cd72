#include "tech/lib/ServicosProvedores.h"

#include <QDomDocument>
#include <QXmlStreamReader>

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

bool LeXmlServico(const QByteArray& corpo, QDomDocument& documento, QString& erro) {
    if (corpo.size() > kMaxBytesXmlServico) {
        erro = QStringLiteral("resposta do serviço com %1 bytes, acima do limite de %2 bytes")
                   .arg(corpo.size())
                   .arg(kMaxBytesXmlServico);
        return false;
    }
    // the depth is measured by a streaming pass, which holds one path and no tree
    QXmlStreamReader leitor(corpo);
    int nivel = 0;
    while (!leitor.atEnd() && !leitor.hasError()) {
        const QXmlStreamReader::TokenType t = leitor.readNext();
        if (t == QXmlStreamReader::StartElement && ++nivel > kMaxNiveisXmlServico) {
            erro = QStringLiteral(
                       "resposta do serviço com mais de %1 níveis de elementos "
                       "(linha %2, coluna %3)")
                       .arg(kMaxNiveisXmlServico)
                       .arg(leitor.lineNumber())
                       .arg(leitor.columnNumber());
            return false;
        }
        if (t == QXmlStreamReader::EndElement)
            --nivel;
    }
    int linha = 0;
    int coluna = 0;
    if (documento.setContent(corpo, &erro, &linha, &coluna))
        return true;
    erro = QStringLiteral("%1 (linha %2, coluna %3)").arg(erro).arg(linha).arg(coluna);
    return false;
}

QString IdVeiculoGeoControl(const QDomDocument& lista, const QString& endRastr) {
    for (QDomElement v = lista.documentElement().firstChildElement(); !v.isNull();
         v = v.nextSiblingElement())
        if (v.firstChildElement(QStringLiteral("FK_NRSERIEMODULO")).text() == endRastr)
            return v.firstChildElement(QStringLiteral("PK_IDVEICULO")).text();
    return {};
}

QList<ItemGeoControl> ItensGeoControl(const QList<ComandoGeoControl>& comandos,
                                      const QDomElement& veiculo) {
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
        const QString nome =
            veiculo.firstChildElement(QStringLiteral("DSSAIDAD") + QString::number(saida)).text();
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
    QDomDocument d;
    if (!LeXmlServico(limpa, d, erro))
        return false;
    resposta = {};
    const QDomElement primeiro = d.documentElement().firstChildElement();
    resposta.temFilhos = !primeiro.isNull();
    const QDomElement comandos = primeiro.firstChildElement(QStringLiteral("COMANDOS"));
    resposta.temComandos = !comandos.isNull();
    for (QDomElement c = comandos.firstChildElement();
         !c.isNull() && resposta.codigos.size() < kMaxCodigosServico; c = c.nextSiblingElement()) {
        resposta.codigos << (c.firstChildElement(QStringLiteral("CODIGODESC")).isNull()
                                 ? c.firstChildElement(QStringLiteral("CODIGO")).text()
                                 : QString());
        resposta.nivel = c.firstChildElement(QStringLiteral("VERSAO")).text();
    }
    return true;
}

bool LeRespostaSitrack(const QByteArray& corpo, QStringList& codigos, QString& erro) {
    QDomDocument d;
    if (!LeXmlServico(corpo, d, erro))
        return false;
    codigos.clear();
    QDomElement e = d.documentElement().firstChildElement().firstChildElement();
    if (!e.isNull())
        e = e.nextSiblingElement();  // the list's first element is no command
    for (; !e.isNull() && codigos.size() < kMaxCodigosServico; e = e.nextSiblingElement())
        codigos << e.attribute(QStringLiteral("id"));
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
