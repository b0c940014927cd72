/*
 * Finds and reads the command file of one tracking unit. PastaComandosCfg gives a technology's
 * folder, ArquivoComandosCfg joins it to the name NomeUnidadeCfg makes from the tracker number,
 * and LeArquivoComandosCfg passes the lines to LeComandosCfg, which builds the list. No state is
 * kept between the calls, so the caller chains them and tests each optional before going on.
 */
#include "tech/lib/ComandosCfg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include "core/lib/AppIdentity.h"
#include "core/lib/SettingsText.h"
#include "core/lib/USessao.h"
#include "core/lib/UpperAscii.h"

namespace kdv::tech {

namespace {

constexpr int kMaxAposHifen = 10;
constexpr int kMinNomeUnidade = 8;

struct PastaCfg {
    Tecnologia tecnologia;
    const char* chave;
    const char* padrao;
};

constexpr PastaCfg kPastas[] = {
    {Tecnologia::Trm, "LocalCfg", "trm"},
    {Tecnologia::GuardianCar, "LocalCfgGuardianCar", "guardiancar"},
};

}  // namespace

QString NomeUnidadeCfg(const QString& endRastr) {
    const qsizetype hifen = endRastr.indexOf(QLatin1Char('-'));
    if (hifen < 0)
        return endRastr;
    // "12-ABCD" becomes "12ABCD", six characters, and is then padded to "0012ABCD".
    QString nome = endRastr.left(hifen) + endRastr.mid(hifen + 1, kMaxAposHifen);
    if (nome.size() < kMinNomeUnidade)
        nome = nome.rightJustified(kMinNomeUnidade, QLatin1Char('0'));
    return nome;
}

std::optional<QString> ArquivoComandosCfg(const QString& pasta, const QString& endRastr) {
    // a plain name in the folder: no other folder, drive or program resource (":..."), and
    // nothing a file system cannot hold (a control character, half a surrogate pair)
    const QString nome = NomeUnidadeCfg(endRastr);
    if (nome.isEmpty() || nome == QLatin1String(".") || nome.contains(QLatin1String("..")) ||
        !nome.isValidUtf16())
        return std::nullopt;
    for (const QChar c : nome)
        if (c == u'/' || c == u'\\' || c == u':' || c < u' ' || c == u'\x7f')
            return std::nullopt;
    const QString caminho = QDir(pasta).filePath(nome + QStringLiteral(".cfg"));
    // The finished path is checked as well as the name: the file must lie directly in the given
    // folder.
    if (QDir::cleanPath(QFileInfo(caminho).absolutePath()) != QDir(pasta).absolutePath())
        return std::nullopt;
    return caminho;
}

QStringList LeComandosCfg(const QStringList& linhas) {
    qsizetype i = linhas.indexOf(QStringLiteral("[COMANDOS]"));
    if (i < 0)
        return {};
    QMap<QString, QString> entradas;  // by key: the name, then the pieces
    for (++i; i < linhas.size(); ++i) {
        const QString& linha = linhas[i];
        if (linha == QLatin1String("["))
            break;
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        if (igual < 0)
            continue;
        const QString valor = linha.mid(igual + 1);
        if (linha.startsWith(QLatin1String("Comando"))) {
            // Pieces are appended in file order, while the name goes in front, so "Descricao" may
            // stand before or after its pieces.
            entradas[linha.mid(7, 1)] += valor;
        } else if (linha.startsWith(QLatin1String("Descricao"))) {
            QString& entrada = entradas[linha.mid(9, 1)];
            entrada.prepend(upperAscii(valor));
        }
    }
    QStringList lista;
    for (qsizetype k = 1; k <= entradas.size(); ++k) {
        // A number without an entry gives an empty text, which the test for "<" then skips.
        QString entrada = entradas.value(QString::number(k));
        const qsizetype abre = entrada.indexOf(QLatin1Char('<'));
        if (abre < 0 || entrada.contains(QStringLiteral("POSICAO ATUAL")))
            continue;
        // "BLOQUEAR<BLQ>" becomes "BLOQUEAR=BLQ>" here, and "BLOQUEAR=BLQ" once the last character
        // is dropped.
        entrada[abre] = QLatin1Char('=');
        entrada.chop(1);
        lista << entrada;
    }
    return lista;
}

std::optional<QStringList> LeArquivoComandosCfg(const QString& caminho) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A readable file without the section gives an empty list, which the caller can tell from a
    // file that did not open.
    return LeComandosCfg(readSettingsText(arquivo.readAll()).lines);
}

QString PastaComandosCfg(Tecnologia tecnologia) {
    for (const PastaCfg& p : kPastas) {
        if (p.tecnologia != tecnologia)
            continue;
        QString pasta = LeValorIniSecao(QStringLiteral("GERAL"), QLatin1String(p.chave));
        if (pasta.isEmpty())
            pasta = QLatin1String(p.padrao);
        return QDir(AppIdentity::instance().programDir()).absoluteFilePath(pasta);
    }
    // A technology without a row in kPastas has no folder, and the result is a null string.
    return {};
}

}  // namespace kdv::tech
