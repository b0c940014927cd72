#pragma once
// A small banded report: a page header (logo, title, page number, date and time, the report's
// header fields and the column titles) above detail lines, then on the last page a summary (its
// captions and counts in columns) and a footer text, laid out on A4 pages (portrait or
// landscape) in points and drawn with QPainter onto a PDF file, a printer or page images for the
// preview.
//
//   report::Relatorio r;
//   r.titulo = "Distância Entre Pontos";
//   r.campos = {{"Cliente:", "BOA MESA"}};
//   r.colunas = {{"Nome Fantasia", 0.7}, {"Distância (Mts.)", 0.3, Qt::AlignRight}};
//   r.linhas = {{"AUTO POSTO A", "1.234,00"}};
//   report::gravaPdf(r, "/tmp/r.pdf");

#include <QDateTime>
#include <QDialog>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

namespace kdv::report {

struct Coluna {
    QString titulo;
    double largura = 0.5;  // share of the printable width
    Qt::Alignment alinhamento = Qt::AlignLeft;
};

struct Relatorio {
    QString titulo;
    QList<QPair<QString, QString>> campos;  // header fields: caption and text
    QList<Coluna> colunas;
    QList<QStringList> linhas;  // detail lines, one text per column
    QImage logo;
    QDateTime momento;  // the date and time printed; invalid: now
    QPageLayout::Orientation orientacao = QPageLayout::Portrait;
    QMarginsF margensMm;  // left, top, right, bottom in millimetres; all zero: half an inch
    // Summary after the last line: columns of (caption, text) lines.
    QList<QList<QPair<QString, QString>>> resumo;
    QString rodape;           // footer at the left of the last page
    QString tituloDocumento;  // the PDF's title; empty: the title
    QString autor;            // the PDF's author
};

// One text placed on a page (points from the page's top left corner).
struct Texto {
    QRectF area;
    QString texto;
    Qt::Alignment alinhamento = Qt::AlignLeft;
    bool negrito = false;
    double tamanho = 9;  // font size in points
};

struct Pagina {
    QList<Texto> textos;
    QList<QLineF> linhas;  // rules under the header
    QRectF areaLogo;       // where the logo goes
};

// The report laid out on A4 portrait pages; at least one page (the header) even without lines.
QList<Pagina> paginar(const Relatorio& relatorio);
// Draws a page laid out by paginar() with the painter in points.
void desenhaPagina(QPainter& painter, const Relatorio& relatorio, const Pagina& pagina);
// The report written as a PDF file; false when the file cannot be written.
bool gravaPdf(const Relatorio& relatorio, const QString& arquivo);
// The pages as images at the resolution given (dots per inch), white background.
QList<QImage> imagens(const Relatorio& relatorio, int dpi = 96);
// The program's report logo (bitmap resource "LOGOREL").
QImage logoRelatorio();

// The preview: the pages one under the other in a maximized window, with "Imprimir" (the
// system's print dialog), "Salvar PDF" (asks for the file) and "Fechar".
class Visualizacao : public QDialog {
    Q_OBJECT
public:
    explicit Visualizacao(const Relatorio& relatorio, QWidget* parent = nullptr);
    const Relatorio& relatorio() const { return relatorio_; }
    int paginas() const { return paginas_; }
    void imprime();
    void salvaPdf();

private:
    Relatorio relatorio_;
    int paginas_ = 0;
};

}  // namespace kdv::report
