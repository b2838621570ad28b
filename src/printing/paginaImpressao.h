#pragma once

#include <QFont>
#include <QPainter>
#include <QString>

class QPagedPaintDevice;

namespace zovi {

// Run-time error of a printer fault.
constexpr long ErroImpressora = 482;

// A print document addressed in character cells, as the printer's character scale mode: a
// column is 1/12 inch (120 twips), a line 1/6 inch (240 twips), the origin the top-left corner
// of the printable area; positions are fractional. Printing a text that ends its line moves to
// column 0 one line height of the current font further down; one that does not end it leaves
// the position right after the text. Every fault throws ErroZovi with ErroImpressora.
class PaginaImpressao {
public:
    // Begins the document on the device.
    explicit PaginaImpressao(QPagedPaintDevice &dispositivo);
    // A document neither ended nor aborted is ended.
    ~PaginaImpressao();
    PaginaImpressao(const PaginaImpressao &) = delete;
    PaginaImpressao &operator=(const PaginaImpressao &) = delete;

    // Printable width and height in columns and lines.
    double LarguraEscala() const;
    double AlturaEscala() const;

    double X = 0; // current column
    double Y = 0; // current line

    // "Courier New" resolves to Liberation Mono through fontconfig.
    void DefineFonte(const QString &nome, double tamanho, bool negrito = false);
    void DefineTamanho(double tamanho);
    void DefineNegrito(bool negrito);
    const QFont &Fonte() const { return fonte; }

    // Width and height of a text in the current font, in columns and lines.
    double LarguraTexto(const QString &texto) const;
    double AlturaTexto() const;

    void Imprime(const QString &texto, bool terminaLinha = true);
    // Prints at the column on the current line.
    void ImprimeEm(double coluna, const QString &texto, bool terminaLinha = true);
    // Ends the current line without printing.
    void NovaLinha();
    // A horizontal rule from column x1 to x2 at line y; the pen width in printer dots
    // (1/600 inch).
    void Linha(double x1, double x2, double y, int espessura = 2);

    void NovaPagina();
    // Ends the document: the printer prints it.
    void Termina();
    // Stops the document where it is, without ending a page; the print box aborts the
    // printer's job itself.
    void Aborta();
    bool Encerrado() const { return encerrado; }

private:
    QPointF Ponto(double coluna, double linha) const;
    void Falha(const QString &operacao) const;

    QPagedPaintDevice &dispositivo;
    QPainter pintor;
    QFont fonte;
    double pixelsColuna = 1;
    double pixelsLinha = 1;
    bool encerrado = false;
};

} // namespace zovi
