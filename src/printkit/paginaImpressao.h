#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QPageLayout;
class QPagedPaintDevice;
class QPdfWriter;

namespace zovi {

class EscritaSegura;

// Run-time error of a printer fault.
constexpr long ErroImpressora = 482;

// A PDF document written through the safe-write routine: the file takes its name only when the
// whole document reached the disk; otherwise the old file stays as it was. Failures throw
// ErroZovi whose description names the file and the system's reason.
class SaidaPdf {
public:
    // A4 with 0.25-inch margins, or the layout given.
    explicit SaidaPdf(const QString &arquivo);
    SaidaPdf(const QString &arquivo, const QPageLayout &leiaute);
    ~SaidaPdf();
    SaidaPdf(const SaidaPdf &) = delete;
    SaidaPdf &operator=(const SaidaPdf &) = delete;

    QPdfWriter &Dispositivo() { return *pdf; }
    // True once a write failed: the document can no longer be put in place.
    bool Falhou() const;
    [[noreturn]] void Falha() const;
    // Puts the document, already ended, in place.
    void Conclui();
    // Drops the document.
    void Descarta();

private:
    std::unique_ptr<EscritaSegura> escrita;
    std::unique_ptr<QPdfWriter> pdf;
};

// How a printed text leaves the position.
enum class FimImpressao {
    Linha, // column 0, one line height of the current font further down
    Atras, // right behind the text
    Zona,  // start of the next print zone (14 average character widths)
};

// A print document addressed in character cells, as the printer's character scale mode: a
// column is 1/12 inch (120 twips), a line 1/6 inch (240 twips), the origin the top-left corner
// of the printable area; positions are fractional. A text whose line would pass the bottom of
// the page goes to a new one, after what AoPassarPagina prints at its top. Every fault throws
// ErroZovi with ErroImpressora.
class PaginaImpressao {
public:
    // Begins the document on the device.
    explicit PaginaImpressao(QPagedPaintDevice &dispositivo);
    // Begins a PDF document (A4, 0.25-inch margins) written through SaidaPdf: ending the
    // document puts it in place, aborting or a failed write drops it. The title is the PDF's.
    explicit PaginaImpressao(const QString &arquivoPdf, const QString &titulo = {});
    // A document neither ended nor aborted is ended.
    virtual ~PaginaImpressao();
    PaginaImpressao(const PaginaImpressao &) = delete;
    PaginaImpressao &operator=(const PaginaImpressao &) = delete;

    // Printable width and height in columns and lines.
    double LarguraEscala() const;
    double AlturaEscala() const;

    double X = 0; // current column
    double Y = 0; // current line
    // Pen width of lines and boxes, in printer dots (1/600 inch).
    int LarguraTraco = 1;

    // Opens the page that a text passing the bottom goes to (a bare new page when empty), to put
    // the page's header there; the text's font, pen width and column are kept.
    std::function<void()> AoPassarPagina;

    // Page of the document being printed, from 1.
    int Pagina() const { return pagina; }

    // "Courier New" resolves to Liberation Mono through fontconfig.
    void DefineFonte(const QString &nome, double tamanho, bool negrito = false);
    void DefineTamanho(double tamanho);
    void DefineNegrito(bool negrito);
    const QFont &Fonte() const { return fonte; }

    // Width and height of a text in the current font, in columns and lines. In a fixed-pitch
    // font a text of characters that each take one cell is measured without shaping it.
    double LarguraTexto(const QString &texto) const;
    double AlturaTexto() const;

    // Whether `linhas` lines of the current font fit between the position and the bottom.
    bool Cabe(double linhas) const;
    // Keeps the next `linhas` lines together: unless they fit, or the position is at the top,
    // passes now to the page that a text passing the bottom would open.
    void MantemJuntas(double linhas);

    void Imprime(const QString &texto, FimImpressao fim);
    void Imprime(const QString &texto, bool terminaLinha = true) {
        Imprime(texto, terminaLinha ? FimImpressao::Linha : FimImpressao::Atras);
    }
    // Prints at the column on the current line.
    void ImprimeEm(double coluna, const QString &texto, bool terminaLinha = true);
    // Ends the current line without printing.
    void NovaLinha();
    // A horizontal rule from column x1 to x2 at line y; the pen width in printer dots.
    void Linha(double x1, double x2, double y, int espessura = 2);
    // A line from (x1, y1) to (x2, y2), or the box with those corners, in the current pen
    // width; the position moves to (x2, y2).
    void Traco(double x1, double y1, double x2, double y2);
    void Caixa(double x1, double y1, double x2, double y2);
    // The same, from the current position to dx columns right and dy lines down of it.
    void TracoRelativo(double dx, double dy);
    void CaixaRelativa(double dx, double dy);

    void NovaPagina();
    // Ends the document: the printer prints it, the PDF takes its name.
    void Termina();
    // Stops the document where it is, without ending a page; a PDF is removed, the print
    // box aborts the printer's job itself. What is printed afterwards, until the printing
    // routines see their cancel flag, is dropped.
    void Aborta();
    bool Encerrado() const { return encerrado; }
    // Stopped before its end: cancelled, or its file failed.
    bool Abortado() const { return abortado; }

protected:
    // Told of every text printed and every line drawn, at its position in cells.
    virtual void AoImprimir(double coluna, double linha, const QString &texto) {
        (void)coluna, (void)linha, (void)texto;
    }
    virtual void AoTracar(double x1, double y1, double x2, double y2, bool caixa) {
        (void)x1, (void)y1, (void)x2, (void)y2, (void)caixa;
    }
    // Told of each page that a text passing the bottom opened, once it is open.
    virtual void AoPassarDaPagina(int novaPagina) { (void)novaPagina; }

private:
    QPointF Ponto(double coluna, double linha) const;
    [[noreturn]] void Falha(const QString &operacao) const;
    void Inicia();
    void PassaPagina();
    void Desenha(double x1, double y1, double x2, double y2, bool caixa, double espessura);
    // Makes the font current and takes its measures on the device, when it differs.
    void TrocaFonte(const QFont &nova);

    std::unique_ptr<SaidaPdf> saida;
    QPagedPaintDevice &dispositivo;
    QPainter pintor;
    QFont fonte;
    // The current font's measures, taken once per font; the painter gets the font at the next
    // text.
    std::optional<QFontMetricsF> metricas;
    double alturaFonte = 0;     // lines
    double ascendenteFonte = 0; // pixels
    double larguraMedia = 0;    // columns
    double larguraCelula = 0;   // columns of each character of a fixed-pitch font; else 0
    bool fonteNoPintor = false;
    double pixelsColuna = 1;
    double pixelsLinha = 1;
    int pagina = 1;
    bool encerrado = false;
    bool abortado = false;
    bool passandoPagina = false;
};

} // namespace zovi
