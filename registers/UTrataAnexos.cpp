/*
 * Lists, stores and opens the attachment files of a vehicle or person, with the file names as the
 * only record of whose they are. EnviaAnexo builds a name with nomeDoArquivo and ListaAnexos reads
 * it back with numeroDoArquivo, so the two must change together. The limits and the next number
 * come from the list the caller passes in, which ListaAnexos must have filled for the same
 * register beforehand. Folder settings are shared by the whole program through ParamAnexos and
 * loaded when the one needed is blank.
 */
#include "registers/UTrataAnexos.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <optional>

#include "core/lib/USQL.h"
#include "platform/base/MessageService.h"
#include "platform/controls/FileHelpers.h"
#include "platform/forms/FileServices.h"

namespace kdv {

namespace {

constexpr int kMaxArquivos = 10;
// 5,242,880 bytes. The message boxes spell out both limits in their own text, so a change here
// must be made there too.
constexpr qint64 kMaxBytes = 5 * 1024 * 1024;

const QString kAtencao = QStringLiteral("Atenção");
const QString kErro = QStringLiteral("Erro");
const QString kFalhaEnvio = QStringLiteral("Falha ao enviar arquivo.");

void erroPasta() {
    ui::showMessage(ui::MsgIcon::Error, kErro,
                    QStringLiteral("Não foi possível carregar os parâmetros de unidade de rede "
                                   "e/ou configurar o diretório destino."));
}

QString& pastaConfigurada(int tipo) {
    return tipo == kAnexoVeiculo ? ParamAnexos().dsArquivosVeiculo
                                 : ParamAnexos().dsArquivosMotorista;
}

// The folder of the kind, loading the settings when it is blank; empty (after the folder box)
// when there is none. The setting may end with "\" or "/" or not.
QString pastaDoTipo(int tipo) {
    QString pasta = pastaConfigurada(tipo).trimmed();
    if (pasta.isEmpty()) {
        CarregaParametrosAnexos();
        // The load fills the shared settings and not the local copy, so the folder is read again.
        pasta = pastaConfigurada(tipo).trimmed();
    }
    if (pasta.isEmpty()) {
        erroPasta();
        return {};
    }
    // "/docs//" becomes "/docs"; the size test keeps a bare "/" from becoming empty.
    while (pasta.size() > 1 && (pasta.endsWith(QLatin1Char('/')) || pasta.endsWith('\\')))
        pasta.chop(1);
    return pasta;
}

// The year comes from this computer's clock. When it changes, lists start empty and numbers begin
// again at 1.
QString pastaDoAno(const QString& pasta) {
    return pasta + QLatin1Char('/') + QString::number(QDate::currentDate().year());
}

// A part of a built file name: blanks, path separators and the characters a file name on the
// share cannot hold become "_", so the name never leaves the year folder.
QString parteNome(const QString& texto) {
    // Outer blanks are dropped and inner ones replaced: " AB C/1 " gives "AB_C_1".
    QString nome = texto.trimmed();
    for (QChar& c : nome)
        if (c.isSpace() || c.unicode() < 32 || QStringLiteral("\\/:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    return nome;
}

bool tipoPermitido(const QString& arquivo) {
    // The last extension decides: "a.PDF" passes, "a.pdf.txt" does not.
    const QString sufixo = QFileInfo(arquivo).suffix().toLower();
    return sufixo == QLatin1String("png") || sufixo == QLatin1String("pdf");
}

std::optional<int> numeroEmTexto(const QString& texto) {
    if (texto.isEmpty())
        return std::nullopt;
    // toInt alone would also take a sign, as in "-5". A number too large for int passes this loop
    // and is caught by ok.
    for (QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    bool ok = false;
    const int n = texto.toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// The running number of a file of the register, or nothing when the file is not its own (or its
// number is not a number).
std::optional<int> numeroDoArquivo(int tipo, const QString& nome, const QString& chave) {
    const int ponto = nome.lastIndexOf(QLatin1Char('.'));
    if (ponto < 0)
        return std::nullopt;
    if (tipo == kAnexoVeiculo) {
        // "<plate>_NN.ext": the name without its last 7 characters is the plate.
        if (nome.size() <= 7 || nome.left(nome.size() - 7).toUpper() != parteNome(chave).toUpper())
            return std::nullopt;
        // With plate ABC1234, "ABC1234_07.pdf" has 14 characters: the first 7 are the plate, the
        // dot is at 10, and the two characters from 8 give "07", so 7. The fixed 7 counts on a
        // two-character number and a three-letter extension.
        return numeroEmTexto(nome.mid(ponto - 2, 2).remove(QLatin1Char('_')));
    }
    // "<name>_NN_<code>.ext": the code closes the name, the number stands between the last two
    // "_"; a name that merely contains the code is another person's.
    const QString base = nome.left(ponto);
    if (!base.endsWith(QLatin1Char('_') + parteNome(chave)))
        return std::nullopt;
    // For code 42, "NOME_03_42" has 10 characters, so the "_" before the code is at 10 - 2 - 1 =
    // 7. The one before it is at 4, and the text between them, "03", gives 3. Searching from the
    // end lets the name itself contain "_".
    const int ultimo = base.size() - parteNome(chave).size() - 1;
    if (ultimo < 1)
        return std::nullopt;
    const int anterior = base.lastIndexOf(QLatin1Char('_'), ultimo - 1);
    return numeroEmTexto(base.mid(anterior + 1, ultimo - anterior - 1));
}

QString nomeDoArquivo(int tipo, const QString& numero, const QString& chave, const QString& prefixo,
                      const QString& origem) {
    const QString sufixo = QFileInfo(origem).suffix();
    const QString extensao = sufixo.isEmpty() ? QString() : QLatin1Char('.') + parteNome(sufixo);
    if (tipo == kAnexoVeiculo)
        return parteNome(chave) + QLatin1Char('_') + numero + extensao;
    return parteNome(prefixo) + QLatin1Char('_') + numero + QLatin1Char('_') + parteNome(chave) +
           extensao;
}

}  // namespace

ParametrosAnexos& ParamAnexos() {
    static ParametrosAnexos parametros;
    return parametros;
}

void CarregaParametrosAnexos() {
    data::DataSet q(data::ConnectionFamily::Bde, QStringLiteral("db"));
    // A failed query or an empty table leaves the settings as they are; pastaDoTipo then finds the
    // folder still blank and shows the box.
    if (!SelectSQL(q, QStringLiteral("SELECT dsArquivosVeiculo, dsArquivosMotorista FROM Param "
                                     "(NOLOCK)")) ||
        q.isEmpty())
        return;
    ParamAnexos().dsArquivosVeiculo = q.fieldByName(QStringLiteral("dsArquivosVeiculo")).asString();
    ParamAnexos().dsArquivosMotorista =
        q.fieldByName(QStringLiteral("dsArquivosMotorista")).asString();
}

void ListaAnexos(int tipo, ListaDocumentos& lista, const QString& chave) {
    const QString pasta = pastaDoTipo(tipo);
    if (pasta.isEmpty())
        return;
    const QDir ano(pastaDoAno(pasta));
    // Cleared only once the folder is known: without a folder setting the old rows stay, while a
    // blank key or a missing year folder leaves the list empty.
    lista.clear();
    if (!ano.exists() || chave.trimmed().isEmpty())
        return;
    // Hidden and system files are included so that they too count for the limits and the next
    // number.
    const QFileInfoList entradas =
        ano.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QFileInfo& entrada : entradas) {
        const QString nome = entrada.fileName();
        if (nome.compare(QLatin1String("Thumbs.db"), Qt::CaseInsensitive) == 0 ||
            !tipoPermitido(nome))
            continue;
        const std::optional<int> numero = numeroDoArquivo(tipo, nome, chave);
        if (!numero)
            continue;
        DocumentoAnexo d;
        d.cdDocumento = lista.isEmpty() ? 1 : lista.last().cdDocumento + 1;
        d.dsNomeArquivo = nome;
        d.dsCaminhoArquivo = ano.filePath(nome);
        d.vlTamanhoArquivo = entrada.size();
        d.vlContador = *numero;
        lista.append(d);
    }
}

bool EnviaAnexo(int tipo, ListaDocumentos& lista, const QString& arquivo, const QString& chave,
                const QString& prefixo) {
    if (lista.size() >= kMaxArquivos) {
        ui::showMessage(ui::MsgIcon::Warning, kAtencao,
                        QStringLiteral("São permitidos somente 10 arquivos por cadastro."));
        return false;
    }
    const QString pasta = pastaDoTipo(tipo);
    if (pasta.isEmpty())
        return false;
    const QString ano = pastaDoAno(pasta);
    // Only the year folder is created. If the base folder cannot be reached, this step is passed
    // over and the copy below fails with the sending box.
    if (QFileInfo(pasta).isDir() && !QFileInfo::exists(ano) && !QDir().mkdir(ano)) {
        erroPasta();
        return false;
    }
    int maior = 0;
    qint64 total = 0;
    for (const DocumentoAnexo& d : lista) {
        // The next number follows the highest and not the count: with files 1 and 3 it is 4, where
        // the count would give 3 again.
        maior = std::max(maior, d.vlContador);
        total += d.vlTamanhoArquivo;
    }
    const int novo = maior + 1;
    // Pads to two digits, 7 to "07", as the vehicle branch of numeroDoArquivo expects.
    const QString numero = (novo < 10 ? QStringLiteral("0") : QString()) + QString::number(novo);
    const QString destino =
        QDir(ano).filePath(nomeDoArquivo(tipo, numero, chave, prefixo, arquivo));
    const auto falha = [] {
        ui::showMessage(ui::MsgIcon::Error, kErro, kFalhaEnvio);
        return false;
    };
    // The target must lie directly in the year folder; a separator left in the name would make its
    // path a deeper one.
    if (QFileInfo(destino).absolutePath() != QFileInfo(ano).absoluteFilePath())
        return falha();
    qint64 tamanho = 0;
    try {
        tamanho = controls::TamanhoArquivo(arquivo);
    } catch (const std::exception&) {
        return falha();
    }
    // A total of exactly 5 MB is still accepted.
    if (total + tamanho > kMaxBytes) {
        ui::showMessage(ui::MsgIcon::Warning, kAtencao,
                        QStringLiteral("O tamanho total dos arquivos não pode exceder 5 MB!"));
        return false;
    }
    if (!QFile::copy(arquivo, destino))  // never over an existing file
        return falha();
    // Read again from the disk, so the next sending counts this file and its size.
    ListaAnexos(tipo, lista, chave);
    ui::showMessage(ui::MsgIcon::Information, QStringLiteral("Sucesso"),
                    QStringLiteral("Arquivo enviado com sucesso!"));
    return true;
}

bool ValidaTipoAnexo(const QString& arquivo) {
    if (tipoPermitido(arquivo))
        return true;
    ui::showMessage(ui::MsgIcon::Warning, kAtencao,
                    QStringLiteral("Somente arquivos do tipo PNG e PDF podem ser anexados ao "
                                   "cadastro! Favor verificar."));
    return false;
}

void AbreAnexo(const QString& arquivo) {
    if (!ValidaTipoAnexo(arquivo))
        return;
    const QString erroAbertura = QStringLiteral("Erro durante a tentativa de abertura do arquivo.");
    QString texto;
    try {
        // Opened leaves without a box. The other results and an exception set the text for the box
        // at the end, so a new result needs its own case or the box would be blank.
        switch (ui::openFile(arquivo)) {
            case ui::OpenFileResult::Opened:
                return;
            case ui::OpenFileResult::FileNotFound:
                texto = QStringLiteral("O arquivo não foi encontrado.");
                break;
            case ui::OpenFileResult::FolderNotFound:
                texto = QStringLiteral("O caminho do arquivo não foi encontrado.");
                break;
            case ui::OpenFileResult::Refused:
                texto = erroAbertura + QStringLiteral(
                                           "\r\nFavor verificar a associação do programa para a "
                                           "abertura do mesmo.");
                break;
        }
    } catch (const std::exception& e) {
        texto = erroAbertura + QStringLiteral("\r\n") + QString::fromUtf8(e.what());
    }
    ui::showMessage(ui::MsgIcon::Error, kAtencao, texto);
}

}  // namespace kdv
