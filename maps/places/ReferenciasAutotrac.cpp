/*
 * Turns support points into a pair of XML files, one with the references and one with their
 * classes. A row read by one of the two SQL statements becomes a PontoAutotrac,
 * montaArquivosAutotrac makes the bytes of both files from the list, and salvaArquivosAutotrac
 * asks for a name and has them written. OrigemAutotrac travels along the path and selects small
 * differences in sign removal, indentation and proposed file name, so one export should pass the
 * same origin to each step. exportaPontoAutotrac runs the whole path for a single point.
 */
#include "maps/places/ReferenciasAutotrac.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "carto/core/Cp1252.h"
#include "core/lib/AppIdentity.h"
#include "core/lib/UAcentos.h"
#include "core/lib/USQL.h"
#include "platform/base/MessageService.h"
#include "platform/data/DataSet.h"
#include "platform/forms/FileServices.h"

namespace kdv::maps {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kSep = QStringLiteral("   ");  // the blanks between the elements of a line

// Entities for what the replacements leave that XML cannot hold as text. A control character
// of a stored text becomes a blank: XML text cannot hold most of them, and a line break would
// split the one-line element.
QString xml(QString valor) {
    for (QChar& c : valor)
        if (c.unicode() < 0x20)
            c = QLatin1Char(' ');
    // The ampersand has to go first. Replaced after the others, it would turn the "&lt;" made from
    // "<" into "&amp;lt;".
    valor.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    valor.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    valor.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return valor;
}

// Neither argument is escaped here: the value must come through xml() already, and the name must
// be a valid tag name.
QString elemento(const QString& nome, const QString& valor) {
    return QLatin1Char('<') + nome + QLatin1Char('>') + valor + QLatin1String("</") + nome +
           QLatin1Char('>');
}

// Expects escaped values. The labels, such as "Telefone(s)", are written as the text of Name
// elements and not as tags, so their parentheses do no harm.
QString atributos(const QString& cidade, const QString& endereco, const QString& telefone) {
    QStringList partes{QStringLiteral("<Attributes>")};
    const std::pair<const char*, const QString*> lista[] = {
        {"Cidade", &cidade}, {"Endereco", &endereco}, {"Telefone(s)", &telefone}};
    for (const auto& [nome, valor] : lista)
        partes << QStringLiteral("<Attribute>")
               << elemento(QStringLiteral("Name"), QLatin1String(nome))
               << elemento(QStringLiteral("Value"), *valor) << QStringLiteral("</Attribute>");
    partes << QStringLiteral("</Attributes>");
    return partes.join(kSep);
}

// The filled reference line: five blanks, then the elements in the file's order.
QString linhaReferencia(const PontoAutotrac& p) {
    // The ampersand of a name becomes a blank before xml() sees it, so ReferenceName never carries
    // an entity for it: "A & B" ends up with three blanks between the letters. The other values
    // keep theirs as "&amp;".
    QString nome = p.nome;
    nome.replace(QLatin1Char('&'), QLatin1Char(' '));
    const QStringList partes{elemento(QStringLiteral("ReferenceName"), xml(nome)),
                             elemento(QStringLiteral("IdIntegrationInterface"), xml(p.id)),
                             elemento(QStringLiteral("ReferenceClassName"), xml(p.tipo)),
                             elemento(QStringLiteral("LargeGrid"), QStringLiteral("0")),
                             elemento(QStringLiteral("SmallGrid"), QStringLiteral("0")),
                             elemento(QStringLiteral("Latitude"), xml(p.latitude)),
                             elemento(QStringLiteral("Longitude"), xml(p.longitude)),
                             elemento(QStringLiteral("Icon"), QStringLiteral("0")),
                             elemento(QStringLiteral("Uf"), xml(p.estado)),
                             elemento(QStringLiteral("Country"), xml(p.pais)),
                             atributos(xml(p.cidade), xml(p.endereco), xml(p.telefone))};
    return QStringLiteral("     ") + partes.join(kSep);
}

// The class takes only its name from the point; the other elements are fixed, and the three
// attributes hold ten blanks each.
QString linhaClasse(const QString& tipo) {
    const QString brancos(10, QLatin1Char(' '));
    const QStringList partes{elemento(QStringLiteral("ReferenceClassName"), xml(tipo)),
                             elemento(QStringLiteral("ReferenceClassCod"), QStringLiteral("0")),
                             elemento(QStringLiteral("Icon"), QStringLiteral("1")),
                             elemento(QStringLiteral("Visibility"), QStringLiteral("200")),
                             elemento(QStringLiteral("Proximity"), QStringLiteral("1")),
                             atributos(brancos, brancos, brancos)};
    return QStringLiteral("     ") + partes.join(kSep);
}

QString texto(const data::DataSet& ds, const char* campo) {
    return ds.fieldByName(QLatin1String(campo)).asString();
}

QString semSinais(const QString& valor) {
    return RemoveAcentos(valor, kSinaisExportacao, kBrancosExportacao);
}

// The column list both statements share, so pontoAutotrac finds the same field names whichever one
// ran. The closing blank matters, because "FROM" is appended directly behind it.
const QString kColunas = QStringLiteral(
    " SELECT PONTOAPOIO.CDAPOIO, PONTOAPOIO.DSFANTASIA, PONTOAPOIO.VLLAT, PONTOAPOIO.VLLONG, "
    "PONTOAPOIO.DSRUA, PONTOAPOIO.NRNUM, PONTOAPOIO.NRFONE1, TIPOPONTOAPOIO.DSTIPOAPOIO, "
    "CIDADE.DSNOMECID, ESTADO.DSSIGLAUF, PAIS.DSNOMEPAIS ");

}  // namespace

// Reads the current row without moving the data set, so the caller does the positioning and must
// be on a row.
PontoAutotrac pontoAutotrac(const data::DataSet& ds, OrigemAutotrac origem) {
    PontoAutotrac p;
    p.nome = texto(ds, "DSFANTASIA");
    p.id = texto(ds, "CDAPOIO");
    p.tipo = texto(ds, "DSTIPOAPOIO");
    p.latitude = texto(ds, "VLLAT");
    p.longitude = texto(ds, "VLLONG");
    p.estado = texto(ds, "DSSIGLAUF");
    p.pais = texto(ds, "DSNOMEPAIS");
    p.cidade = texto(ds, "DSNOMECID");
    QString rua = texto(ds, "DSRUA");
    // Trailing blanks of the street are cut so that one blank separates it from the number: "Rua A
    // " and "10" give "Rua A 10". Without a number that one blank remains at the end.
    while (!rua.isEmpty() && rua.back().isSpace())
        rua.chop(1);
    p.endereco = rua + QLatin1Char(' ') + texto(ds, "NRNUM");
    p.telefone = texto(ds, "NRFONE1");
    // Only these four texts lose their signs. Name, type and state are passed on as stored, for
    // both origins.
    if (origem == OrigemAutotrac::Pesquisa) {
        p.pais = semSinais(p.pais);
        p.cidade = semSinais(p.cidade);
        p.endereco = semSinais(p.endereco);
        p.telefone = semSinais(p.telefone);
    }
    return p;
}

// Both files are built in one pass. A class is written whenever the type differs from that of the
// point before, so the points must come sorted by type: A, A, B gives two classes, while A, B, A
// would give three, with A twice. An empty list gives just the root elements.
ArquivosAutotrac montaArquivosAutotrac(const QList<PontoAutotrac>& pontos, OrigemAutotrac origem) {
    const QString recuo = origem == OrigemAutotrac::Cadastro ? QStringLiteral("   ") : QString();
    QStringList refs{QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>"),
                     QStringLiteral("<References>")};
    QStringList classes{QStringLiteral("<ReferenceClasses>")};
    QString anterior;
    // Needed for a first point whose type is empty: it equals the still empty anterior and would
    // otherwise get no class.
    bool primeiro = true;
    for (const PontoAutotrac& p : pontos) {
        if (primeiro || p.tipo != anterior)
            classes << recuo + QStringLiteral("<ReferenceClass>") << linhaClasse(p.tipo)
                    << recuo + QStringLiteral("</ReferenceClass>");
        primeiro = false;
        anterior = p.tipo;
        refs << QStringLiteral("   <Reference>") << linhaReferencia(p)
             << QStringLiteral("   </Reference>");
    }
    refs << QStringLiteral("</References>");
    classes << QStringLiteral("</ReferenceClasses>");
    // The lines become Cp1252 bytes here, so the writer handles finished bytes. The added CR LF
    // ends the last line of each file.
    return {carto::toCp1252(refs.join(kCrLf) + kCrLf),
            carto::toCp1252(classes.join(kCrLf) + kCrLf)};
}

// The suffix is appended to the whole chosen path: "Posto" gives "Posto__( References ).xml".
// Writing and the success message both take their names from this function and arquivoClasses, so
// they stay in agreement.
QString arquivoReferencias(const QString& escolhido) {
    return escolhido + QStringLiteral("__( References ).xml");
}

QString arquivoClasses(const QString& escolhido) {
    return escolhido + QStringLiteral("__( ReferenceClasses ).xml");
}

// Makes a name the file system accepts from a point's name: "Posto (BR/101)" becomes "Posto
// _BR_101 ", with the closing parenthesis turned into a blank.
QString nomeArquivoAutotrac(const QString& nomeFantasia, OrigemAutotrac origem) {
    QString nome = nomeFantasia;
    nome.replace(QLatin1Char('/'), QLatin1Char('_'));
    nome.replace(QLatin1Char('('), QLatin1Char('_'));
    nome.replace(QLatin1Char(')'), QLatin1Char(' '));
    if (origem == OrigemAutotrac::Cadastro)
        nome.replace(QLatin1Char('&'), QLatin1Char(' '));
    // The remaining characters that Windows refuses in file names, control characters included.
    // The slash is already gone by now.
    for (QChar& c : nome)
        if (c.unicode() < 0x20 || QStringLiteral("\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    if (!nome.isEmpty() && nome.count(QLatin1Char('.')) == nome.size())
        nome.fill(QLatin1Char('_'));  // "." and ".." name folders
    return nome;
}

// QSaveFile writes to a temporary file and replaces the target only at commit. Both files are
// opened and written before either is committed, so an error up to that point leaves existing
// files untouched. On failure, erro holds the target's path and the reason.
bool gravaArquivosAutotrac(const QString& escolhido, const ArquivosAutotrac& arquivos,
                           QString& erro) {
    QSaveFile refs(arquivoReferencias(escolhido));
    QSaveFile classes(arquivoClasses(escolhido));
    // Fills erro and answers false, so a failing step can return its result directly.
    const auto falhou = [&erro](QSaveFile& f) {
        erro =
            QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(f.fileName()), f.errorString());
        return false;
    };
    if (!refs.open(QIODevice::WriteOnly) || refs.write(arquivos.referencias) < 0)
        return falhou(refs);
    if (!classes.open(QIODevice::WriteOnly) || classes.write(arquivos.classes) < 0)
        return falhou(classes);
    // The classes first: when the references then fail, the classes written are taken back.
    if (!classes.commit())
        return falhou(classes);
    if (!refs.commit()) {
        // The error text is taken before the clean-up; the result is ignored because the classes
        // file still has to be removed.
        falhou(refs);
        QFile::remove(classes.fileName());
        return false;
    }
    return true;
}

bool salvaArquivosAutotrac(const ArquivosAutotrac& arquivos, const QString& nomeProposto) {
    QString pasta = AppIdentity::instance().exePath();
    // Cuts the suffix and its dot: a path ending in "Prog.exe" has the suffix "exe", so four
    // characters go and "Prog" remains. A path without a suffix is used whole.
    if (const QString sufixo = QFileInfo(pasta).suffix(); !sufixo.isEmpty())
        pasta.chop(sufixo.size() + 1);
    ui::FileRequest pedido;
    pedido.mode = ui::FileDialogMode::Save;
    pedido.title = QStringLiteral("Salvar Arquivo");
    pedido.filters = ui::parseFileFilter(QStringLiteral("XML|*.xml"));
    pedido.folder = pasta;
    pedido.fileName = nomeProposto;
    const QString escolhido = ui::chooseFile(pedido);
    // No name chosen means the operator gave up, so this ends without a message. A caller cannot
    // tell it from a failed write, since both answer false.
    if (escolhido.isEmpty())
        return false;
    QString erro;
    if (!gravaArquivosAutotrac(escolhido, arquivos, erro)) {
        ui::showMessage(ui::MsgIcon::Error, ui::applicationTitle(), erro);
        return false;
    }
    ui::showMessage(ui::MsgIcon::None, ui::applicationTitle(),
                    QStringLiteral("Arquivos gerado com sucesso em: ") + QLatin1Char('\r') +
                        arquivoReferencias(escolhido) + QLatin1Char('\r') +
                        arquivoClasses(escolhido));
    return true;
}

// The inner joins drop a point that lacks its city, state, country or type. IN, instead of a join
// with the routes, lists a point once even when several active routes of the customer use it. The
// order by type is what montaArquivosAutotrac needs to write each class once.
QString sqlPontosRotasCliente() {
    return kColunas + QStringLiteral(
                          "FROM PONTOAPOIO (NOLOCK), CIDADE (NOLOCK), ESTADO (NOLOCK), "
                          "TIPOPONTOAPOIO (NOLOCK), PAIS (NOLOCK) "
                          "WHERE PONTOAPOIO.CDCID = CIDADE.CDCID AND CIDADE.CDUF = ESTADO.CDUF "
                          "AND PONTOAPOIO.CDTIPOAPOIO = TIPOPONTOAPOIO.CDTIPOAPOIO "
                          "AND ESTADO.CDPAIS = PAIS.CDPAIS "
                          "AND PONTOAPOIO.CDAPOIO IN (SELECT PONTOSROTACLI.CDAPOIO "
                          "FROM PONTOSROTACLI (NOLOCK), ROTACLI (NOLOCK) "
                          "WHERE PONTOSROTACLI.CDCLI = ROTACLI.CDCLI AND PONTOSROTACLI.CDROTA = "
                          "ROTACLI.CDROTA "
                          "AND ROTACLI.FLATIVO = 1 AND ROTACLI.CDCLI = :CDCLI) "
                          "ORDER BY TIPOPONTOAPOIO.DSTIPOAPOIO, PONTOAPOIO.CDAPOIO ");
}

// Left joins here, so a point without city or type is still exported, with those columns null. The
// point itself has to be active.
QString sqlPontoAutotrac() {
    return kColunas + QStringLiteral(
                          "FROM PONTOAPOIO (NOLOCK) "
                          "LEFT JOIN CIDADE (NOLOCK) ON CIDADE.CDCID = PONTOAPOIO.CDCID "
                          "LEFT JOIN ESTADO (NOLOCK) ON ESTADO.CDUF = CIDADE.CDUF "
                          "LEFT JOIN PAIS (NOLOCK) ON PAIS.CDPAIS = ESTADO.CDPAIS "
                          "LEFT JOIN TIPOPONTOAPOIO (NOLOCK) "
                          "ON TIPOPONTOAPOIO.CDTIPOAPOIO = PONTOAPOIO.CDTIPOAPOIO "
                          "WHERE PONTOAPOIO.CDAPOIO = :CDAPOIO AND PONTOAPOIO.FLATIVO = 1 ");
}

bool exportaPontoAutotrac(int cdApoio) {
    if (cdApoio <= 0) {
        ui::showMessage(ui::MsgIcon::Information, QStringLiteral("Informação!"),
                        QStringLiteral("Selecione um ponto de Apoio."));
        return false;
    }
    data::DataSet ds(data::ConnectionFamily::Bde, QStringLiteral("db"));
    ds.setSql(sqlPontoAutotrac());
    ds.params().set(QStringLiteral("CDAPOIO"), cdApoio);
    ds.open();
    // A point that does not exist or is inactive ends here without a message.
    if (ds.eof())
        return false;
    // The Cadastro origin goes into all three steps: signs are kept, the class tags are indented
    // by three blanks, and an ampersand in the proposed file name becomes a blank.
    const PontoAutotrac ponto = pontoAutotrac(ds, OrigemAutotrac::Cadastro);
    return salvaArquivosAutotrac(montaArquivosAutotrac({ponto}, OrigemAutotrac::Cadastro),
                                 nomeArquivoAutotrac(ponto.nome, OrigemAutotrac::Cadastro));
}

}  // namespace kdv::maps
