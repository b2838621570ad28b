/*
 * Draws text and lines at character-cell positions on a paged device, either one supplied by the
 * caller or a PDF written through EscritaSegura. X and Y hold the position in columns and lines;
 * Ponto turns it into device pixels, and Imprime checks the bottom of the page before placing
 * text. Fonts are measured when they change and reach the painter at the next text. A document
 * ends through Termina or Aborta: after Termina further drawing throws, after Aborta it is
 * silently dropped.
 */
#include "printkit/paginaImpressao.h"

#include "platform/escritaSegura.h"
#include "store/erros.h"
#include "store/mensagens.h"

#include <QDir>
#include <QFontInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QPen>

#include <algorithm>
#include <cerrno>
#include <cmath>

namespace zovi {

namespace {
constexpr double ColunasPorPolegada = 12; // 120 twips
constexpr double LinhasPorPolegada = 6;   // 240 twips
constexpr double PontosImpressora = 600;  // the unit of a pen width
constexpr double LarguraZona = 14;        // average character widths of a print zone

QPageLayout LeiautePdf() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch);
}
} // namespace

SaidaPdf::SaidaPdf(const QString &arquivo) : SaidaPdf(arquivo, LeiautePdf()) {}

// The header declares escrita before pdf, so the PDF writer is destroyed while the device it
// writes to still exists.
SaidaPdf::SaidaPdf(const QString &arquivo, const QPageLayout &leiaute)
    : escrita(std::make_unique<EscritaSegura>(arquivo)) {
    if (!escrita->Abre())
        Falha();
    pdf = std::make_unique<QPdfWriter>(escrita.get());
    pdf->setPageLayout(leiaute);
}

// Defined here because EscritaSegura and QPdfWriter are incomplete types in the header.
SaidaPdf::~SaidaPdf() = default;

bool SaidaPdf::Falhou() const {
    return escrita->Falhou();
}

void SaidaPdf::Falha() const {
    // A full disk, a file over the size limit and an exhausted quota are all reported as
    // DiscoCheio; other causes become an input/output error.
    const int codigo = escrita->CodigoFalha();
    throw ErroZovi(codigo == ENOSPC || codigo == EFBIG || codigo == EDQUOT ? Erro::DiscoCheio
                                                                           : Erro::ErroEntradaSaida,
                   MontaTextoMensagem(TextoMensagem("001240"),
                                      QDir::toNativeSeparators(escrita->Caminho()),
                                      escrita->Motivo()));
}

void SaidaPdf::Conclui() {
    if (escrita->Conclui() != EscritaSegura::Conclusao::Concluida)
        Falha();
}

void SaidaPdf::Descarta() {
    escrita->Descarta();
}

PaginaImpressao::PaginaImpressao(QPagedPaintDevice &dispositivoImpressao)
    : dispositivo(dispositivoImpressao) {
    Inicia();
}

// saida is declared before dispositivo, so the PDF writer exists when the reference is bound to
// it. The title is set before Inicia, where painting begins.
PaginaImpressao::PaginaImpressao(const QString &arquivo, const QString &titulo)
    : saida(std::make_unique<SaidaPdf>(arquivo)), dispositivo(saida->Dispositivo()) {
    saida->Dispositivo().setTitle(titulo);
    Inicia();
}

void PaginaImpressao::Inicia() {
    if (!pintor.begin(&dispositivo)) {
        // A file failure is reported with the system's reason rather than as a general printer
        // error.
        if (saida && saida->Falhou())
            saida->Falha();
        Falha("início do documento");
    }
    pixelsColuna = dispositivo.logicalDpiX() / ColunasPorPolegada;
    pixelsLinha = dispositivo.logicalDpiY() / LinhasPorPolegada;
    DefineFonte("Courier New", 10);
}

PaginaImpressao::~PaginaImpressao() {
    if (encerrado)
        return;
    try {
        Termina();
    } catch (const ErroZovi &) {
        // A destructor reports nothing: the document is lost, the old file kept.
    }
}

void PaginaImpressao::Falha(const QString &operacao) const {
    throw ErroZovi(ErroImpressora, "Erro da impressora: " + operacao);
}

double PaginaImpressao::LarguraEscala() const {
    return dispositivo.width() / pixelsColuna;
}

double PaginaImpressao::AlturaEscala() const {
    return dispositivo.height() / pixelsLinha;
}

void PaginaImpressao::DefineFonte(const QString &nome, double tamanho, bool negrito) {
    QFont nova(nome);
    nova.setPointSizeF(tamanho);
    nova.setBold(negrito);
    nova.setStyleHint(QFont::TypeWriter);
    TrocaFonte(nova);
}

void PaginaImpressao::DefineTamanho(double tamanho) {
    QFont nova = fonte;
    nova.setPointSizeF(tamanho);
    TrocaFonte(nova);
}

void PaginaImpressao::DefineNegrito(bool negrito) {
    QFont nova = fonte;
    nova.setBold(negrito);
    TrocaFonte(nova);
}

void PaginaImpressao::TrocaFonte(const QFont &nova) {
    // metricas is empty on the first call, which forces a measurement even if the font equals the
    // default one.
    if (metricas && nova == fonte)
        return;
    fonte = nova;
    metricas.emplace(fonte, &dispositivo);
    alturaFonte = metricas->height() / pixelsLinha;
    ascendenteFonte = metricas->ascent();
    larguraMedia = metricas->averageCharWidth() / pixelsColuna;
    // QFontInfo describes the font actually found, not the one asked for. A zero width makes
    // LarguraTexto measure the whole text.
    larguraCelula = QFontInfo(fonte).fixedPitch()
                        ? metricas->horizontalAdvance(QLatin1Char('0')) / pixelsColuna
                        : 0;
    fonteNoPintor = false;
}

double PaginaImpressao::LarguraTexto(const QString &texto) const {
    if (larguraCelula > 0) {
        // A mark, a surrogate or a character the font lacks (drawn from another font) may take
        // other than one cell.
        const auto umaCelula = [this](QChar c) {
            return c.unicode() < 0x80 ? c.isPrint()
                                      : !c.isMark() && !c.isSurrogate() && metricas->inFont(c);
        };
        if (std::all_of(texto.begin(), texto.end(), umaCelula))
            return texto.size() * larguraCelula;
    }
    return metricas->horizontalAdvance(texto) / pixelsColuna;
}

double PaginaImpressao::AlturaTexto() const {
    return alturaFonte;
}

QPointF PaginaImpressao::Ponto(double coluna, double linha) const {
    return {coluna * pixelsColuna, linha * pixelsLinha};
}

// With 66 lines on the page, Y at 64.5 and a font one line high, one line fits (65.5) but two do
// not (66.5).
bool PaginaImpressao::Cabe(double linhas) const {
    return Y + linhas * alturaFonte <= AlturaEscala();
}

void PaginaImpressao::MantemJuntas(double linhas) {
    if (abortado)
        return;
    if (encerrado)
        Falha("documento encerrado");
    // At the top of a page nothing is passed on, so a block taller than the page does not leave a
    // blank one behind.
    if (Y > 0 && !Cabe(linhas))
        PassaPagina();
}

// Empty text draws nothing but still gets the page check and moves the position, which NovaLinha
// relies on.
void PaginaImpressao::Imprime(const QString &texto, FimImpressao fim) {
    MantemJuntas(1);
    if (abortado)
        return;
    const double altura = alturaFonte;
    if (!texto.isEmpty()) {
        if (!fonteNoPintor) {
            pintor.setFont(fonte);
            fonteNoPintor = true;
        }
        // drawText places the baseline, so the ascent is added to put the top of the text at Y.
        pintor.drawText(Ponto(X, Y) + QPointF(0, ascendenteFonte), texto);
        AoImprimir(X, Y, texto);
    }
    switch (fim) {
    case FimImpressao::Linha:
        X = 0;
        Y += altura;
        break;
    case FimImpressao::Atras:
        X += LarguraTexto(texto);
        break;
    case FimImpressao::Zona: {
        const double zona = LarguraZona * larguraMedia;
        const double fimTexto = X + LarguraTexto(texto);
        // With zones of 14 columns, text ending at 10 moves X to 14; text ending exactly at 14
        // moves it to 28, so there is always a gap.
        X = (std::floor(fimTexto / zona) + 1) * zona;
        break;
    }
    }
}

void PaginaImpressao::PassaPagina() {
    const double coluna = X;
    const QFont texto = fonte;
    const int traco = LarguraTraco;
    // An installed hook has to open the page itself. NovaPagina is called here when there is no
    // hook, or when the hook's own text passes the bottom, which would otherwise call the hook
    // again.
    if (AoPassarPagina && !passandoPagina) {
        // The header printed by the hook never passes the bottom itself.
        passandoPagina = true;
        // Clears the flag even when the hook throws.
        struct Fim {
            bool &passando;
            ~Fim() { passando = false; }
        } fim{passandoPagina};
        AoPassarPagina();
    } else {
        NovaPagina();
    }
    // Undoes what the hook changed, except Y, which stays below the header it printed.
    TrocaFonte(texto);
    LarguraTraco = traco;
    X = coluna;
    AoPassarDaPagina(pagina);
}

void PaginaImpressao::ImprimeEm(double coluna, const QString &texto, bool terminaLinha) {
    X = coluna;
    Imprime(texto, terminaLinha);
}

void PaginaImpressao::NovaLinha() {
    Imprime({}, FimImpressao::Linha);
}

// Unlike text, lines and boxes get no check against the bottom of the page.
void PaginaImpressao::Desenha(double x1, double y1, double x2, double y2, bool caixa,
                              double espessura) {
    if (abortado)
        return;
    if (encerrado)
        Falha("documento encerrado");
    // A width of 2 printer dots is 2 * 1200 / 600 = 4 pixels at 1200 dpi.
    pintor.setPen(QPen(Qt::black, espessura * dispositivo.logicalDpiX() / PontosImpressora));
    pintor.setBrush(Qt::NoBrush);
    if (caixa)
        pintor.drawRect(QRectF(Ponto(x1, y1), Ponto(x2, y2)).normalized());
    else
        pintor.drawLine(Ponto(x1, y1), Ponto(x2, y2));
    AoTracar(x1, y1, x2, y2, caixa);
}

// Leaves X and Y alone, unlike Traco and Caixa.
void PaginaImpressao::Linha(double x1, double x2, double y, int espessura) {
    Desenha(x1, y, x2, y, false, espessura);
}

void PaginaImpressao::Traco(double x1, double y1, double x2, double y2) {
    Desenha(x1, y1, x2, y2, false, LarguraTraco);
    X = x2;
    Y = y2;
}

void PaginaImpressao::Caixa(double x1, double y1, double x2, double y2) {
    Desenha(x1, y1, x2, y2, true, LarguraTraco);
    X = x2;
    Y = y2;
}

void PaginaImpressao::TracoRelativo(double dx, double dy) {
    Traco(X, Y, X + dx, Y + dy);
}

void PaginaImpressao::CaixaRelativa(double dx, double dy) {
    Caixa(X, Y, X + dx, Y + dy);
}

void PaginaImpressao::NovaPagina() {
    if (abortado)
        return;
    // The file can no longer be whole: the failure is told once and the document dropped, so
    // that what the job prints after it is not a failure again.
    if (saida && saida->Falhou()) {
        try {
            saida->Falha();
        } catch (const ErroZovi &) {
            Aborta();
            throw;
        }
    }
    if (encerrado || !dispositivo.newPage())
        Falha("nova página");
    ++pagina;
    X = 0;
    Y = 0;
}

void PaginaImpressao::Termina() {
    if (encerrado)
        return;
    // Set before anything can throw, so the destructor does not try to end the document again.
    encerrado = true;
    // The painter must end first: that completes the PDF's content, which Conclui then puts in
    // place.
    if (!pintor.end()) {
        if (saida)
            saida->Descarta();
        Falha("fim do documento");
    }
    if (saida)
        saida->Conclui();
}

// encerrado keeps the destructor from ending the document; abortado makes later drawing return
// quietly instead of throwing.
void PaginaImpressao::Aborta() {
    encerrado = true;
    abortado = true;
    if (pintor.isActive())
        pintor.end();
    if (saida)
        saida->Descarta();
}

} // namespace zovi
