// Record layout of each sheet in the declaration file: field orders one after another, each
// field where the previous one ends, the same places in every value column, and the layout
// consuming the sheet's table columns so that each line's field is its own Linha_ column.
#include "montabase/fichas.h"
#include "montabase/linhasFichas.h"

#include "import/records/importacaoRegistro.h"

#include <QSet>

#include <algorithm>

namespace zovi::montagem {

namespace {
// These formats need a numeric table column and those of FormatosTexto a text one; a format in
// neither set gets no column type check.
const QSet<int> FormatosValor = {10, 11, 12, 13, 15, 16, 17, 31, 32, 33, 34, 40};
const QSet<int> FormatosTexto = {2};
// Of these, 9 and 30 still use up a table column although they write nothing; 0 uses none.
const QSet<int> FormatosSemCampo = {0, 9, 30}; // nothing written
constexpr int FormatoIgnorado = 0;             // table column not consumed
constexpr int FormatoSemAvanco = 9;            // the import does not move past it either
const QStringList TiposNumericos = {"Byte", "Integer", "Long", "Single", "Double", "Currency"};
const QStringList TiposTexto = {"Text", "Memo"};
// Sheets whose writers add fields of their own.
const QStringList FichasComCamposProprios = {"36", "37"};

struct Salto {
    const char *ficha;
    int de, para; // after table column de the layout goes on at para
};
// Column numbers are indexes into the table's column list. On sheet 28, taking column 5 moves on
// to 7, so column 6 is passed over; on 50A columns 8 to 11 are, and on 50B columns 7 to 13.
const QList<Salto> Saltos = {{"28", 5, 7}, {"50A", 7, 12}, {"50B", 6, 14}};

// Gives the 1-based position just after the record's key, where the first field of the layout must
// start.
int PosicaoInicial(const QString &ficha) {
    int posicao = TamanhoChave + 1;
    // Compares the first two characters as text, so a sheet with a letter suffix, such as 32A,
    // falls in the range as well.
    if (ficha.left(2) >= "29" && ficha.left(2) <= "35")
        posicao += TamanhoEstabelecimento;
    if (ficha == "38B")
        ++posicao; // the writer puts a "0" before the first field
    return posicao;
}

// Checks the layout of one dictionary entry. It keeps a reference to the entry and pointers to the
// lines, so both must outlive it; ValidaLeiautes uses it as a temporary inside one statement.
class Leiaute {
public:
    Leiaute(const LinhaDicFichas &entrada, const QList<LinhaFicha> &linhas, const Esquema &esquema)
        : entrada(entrada), codigo(entrada.campos.value("Nu_Ficha").toString()),
          colunas(ColunasValor(codigo)),
          tabela(esquema.Procura(entrada.campos.value("No_Tabela").toString())) {
        // Lines without a layout order and print-only lines (presentation 2) take no part in the
        // file, so no later step sees them.
        for (const auto &l : linhas)
            if (l.ordem != 0 && l.apresentacao != 2)
                campos.append(&l);
    }

    void Valida() const {
        // A layout without its first field, or ending before its last one, is reported with
        // the record's size by the dictionary check.
        if (campos.isEmpty() || !tabela ||
            std::none_of(campos.begin(), campos.end(), [&](const LinhaFicha *l) {
                return l->ordem == Inteiro("Nu_Pri_Cpo_LayOut");
            }))
            return;
        // The order of these steps matters: the final test in ValidaColunasTabela takes the last
        // line's order as the highest, and the position and table walks look only at the format of
        // column 1, which ValidaFormatos has by then matched with the others.
        ValidaOrdens();
        ValidaFormatos();
        // Fields added by the writer have no line here, so positions and table columns counted
        // from the lines alone would not match the record.
        if (FichasComCamposProprios.contains(codigo))
            return;
        ValidaPosicoes();
        ValidaColunasTabela();
    }

private:
    int Inteiro(const char *campo) const { return entrada.campos.value(campo).toInt(); }
    [[noreturn]] void Falha(const QString &mensagem) const {
        throw ErroDados(entrada.origem + ": ficha " + codigo + ": " + mensagem);
    }
    bool Escreve(const LinhaFicha &l) const { return !FormatosSemCampo.contains(l.formato[0]); }
    // Both ends are included. Lines outside this range still have their order and formats checked,
    // but take neither a position nor a table column.
    bool NoRegistro(const LinhaFicha &l) const {
        return Inteiro("Nu_Pri_Cpo_LayOut") <= l.ordem && l.ordem <= Inteiro("Nu_Ult_Cpo_LayOut");
    }

    // Compares each line with the one before it: orders 4, 5, 7 stop at 7. The first line may hold
    // any order other than 0.
    void ValidaOrdens() const {
        for (qsizetype i = 1; i < campos.size(); ++i)
            if (campos[i]->ordem != campos[i - 1]->ordem + 1)
                throw ErroDados(campos[i]->Local() +
                                QString(": Nu_Ordem_Layout %1 depois de %2 (as ordens seguem de 1 "
                                        "em 1 na ordem das linhas)")
                                    .arg(campos[i]->ordem)
                                    .arg(campos[i - 1]->ordem));
    }

    // Known format codes; every value column's record has its fields at the same places.
    void ValidaFormatos() const {
        for (const LinhaFicha *l : campos)
            for (int n = 0; n < colunas; ++n) {
                // This test also applies to sheets 36 and 37; only the comparison with column 1
                // further down leaves them out.
                const int f = l->formato[n];
                // A code that the import cannot read back is refused.
                if (!FormatoComLeitura(f))
                    throw ErroDados(l->Local() + QString(" coluna %1: formato de arquivo %2 "
                                                         "desconhecido")
                                                     .arg(n + 1)
                                                     .arg(f));
                if (FichasComCamposProprios.contains(codigo))
                    continue;
                // Two things must agree with column 1: whether a field is written, and whether a
                // table column is consumed. With format 10 in column 1, column 2 may have 12 but
                // not 30; with 9 in column 1, column 2 may have 30 but not 0, because 0 consumes
                // no table column.
                if (FormatosSemCampo.contains(f) != !Escreve(*l) ||
                    (f == FormatoIgnorado) != (l->formato[0] == FormatoIgnorado))
                    throw ErroDados(l->Local() + QString(" coluna %1: o formato %2 muda o "
                                                         "registro da coluna 1 (formato %3)")
                                                     .arg(n + 1)
                                                     .arg(f)
                                                     .arg(l->formato[0]));
            }
    }

    // Recomputes each position from the sizes instead of relying on the stated ones, so a gap or
    // an overlap shows at the first field that is out of place.
    void ValidaPosicoes() const {
        int posicao = PosicaoInicial(codigo);
        for (const LinhaFicha *l : campos) {
            if (!NoRegistro(*l))
                continue;
            if (!Escreve(*l)) {
                // A field that is not written leaves posicao as it is. With formats 0 and 30 a
                // size would make the import skip characters that the record does not have; with 9
                // the size does no harm.
                if (l->formato[0] != FormatoSemAvanco && l->tamanho != 0)
                    throw ErroDados(l->Local() + ": campo que não se grava tem Nu_Tamanho 0 (a "
                                                 "importação avança a largura)");
                continue;
            }
            // Positions are 1-based and the final one is included: a field of size 14 that starts
            // at 21 ends at 34, and the next must start at 35.
            if (l->tamanho <= 0 || l->posInicial != posicao ||
                l->posFinal != posicao + l->tamanho - 1)
                throw ErroDados(l->Local() + QString(": o campo de ordem %1 vai da posição %2 à "
                                                     "%3 (Nu_Tamanho %4, Nu_Pos_Inicial %5, "
                                                     "Nu_Pos_Final %6)")
                                                 .arg(l->ordem)
                                                 .arg(posicao)
                                                 .arg(posicao + l->tamanho - 1)
                                                 .arg(l->tamanho)
                                                 .arg(l->posInicial)
                                                 .arg(l->posFinal));
            posicao += l->tamanho;
        }
    }

    // Walks the lines and the table columns side by side, with p as the index of the next column
    // to consume.
    void ValidaColunasTabela() const {
        int p = Inteiro("Nu_Pri_Cpo_Tabela");
        for (const LinhaFicha *l : campos) {
            if (!NoRegistro(*l) || l->formato[0] == FormatoIgnorado)
                continue;
            // Tested before the column is read, so that a layout with too many fields gives an
            // error instead of an index past the end of the list.
            if (p >= tabela->colunas.size() || p > Inteiro("Nu_Ult_Cpo_Tabela"))
                throw ErroDados(l->Local() + QString(": o campo de ordem %1 passa de "
                                                     "Nu_Ult_Cpo_Tabela (%2)")
                                                 .arg(l->ordem)
                                                 .arg(Inteiro("Nu_Ult_Cpo_Tabela")));
            const Coluna &c = tabela->colunas[p];
            // The item is padded to two digits, so item 7 expects Linha_07. Item 0 has no such
            // column; its column's name is left alone, but the type is still checked below.
            const QString esperada = QString("Linha_%1").arg(l->item, 2, 10, QChar('0'));
            // An item without its column is reported by the dictionary check.
            if (l->item != 0 && tabela->Procura(esperada) &&
                c.nome.compare(esperada, Qt::CaseInsensitive) != 0)
                throw ErroDados(l->Local() + QString(": o campo de ordem %1 grava a coluna %2 de "
                                                     "%3, não %4")
                                                 .arg(l->ordem)
                                                 .arg(c.nome, tabela->nome, esperada));
            // All the sheet's value columns are stored through the same table column, so the
            // format of each one must suit its type.
            for (int n = 0; n < colunas; ++n)
                if ((FormatosValor.contains(l->formato[n]) && !TiposNumericos.contains(c.tipo)) ||
                    (FormatosTexto.contains(l->formato[n]) && !TiposTexto.contains(c.tipo)))
                    throw ErroDados(l->Local() + QString(" coluna %1: o formato %2 não serve à "
                                                         "coluna %3 (%4)")
                                                     .arg(n + 1)
                                                     .arg(l->formato[n])
                                                     .arg(c.nome, c.tipo));
            ++p;
            // Here p - 1 is the column just consumed. The jump comes after the checks, so column
            // de itself is still checked.
            for (const auto &s : Saltos)
                if (codigo == QLatin1String(s.ficha) && p - 1 == s.de)
                    p = s.para;
        }
        // Catches a layout that consumes too few columns; the test inside the loop catches too
        // many. It is left out when the lines stop before the last layout order.
        if (campos.last()->ordem >= Inteiro("Nu_Ult_Cpo_LayOut") &&
            p - 1 != Inteiro("Nu_Ult_Cpo_Tabela"))
            Falha(QString("o leiaute grava até a coluna %1 da tabela; Nu_Ult_Cpo_Tabela é %2")
                      .arg(p - 1)
                      .arg(Inteiro("Nu_Ult_Cpo_Tabela")));
    }

    const LinhaDicFichas &entrada;
    // Members are initialized in the order declared here, and colunas is computed from codigo, so
    // codigo must stay above it.
    const QString codigo;
    const int colunas;
    // May be null; Valida returns before the steps that use it.
    const Tabela *tabela;
    QList<const LinhaFicha *> campos; // layout lines in the order the writer reads them
};

// Pairs each dictionary entry with the lines of its sheet; an entry whose sheet has no lines is
// passed over.
void ValidaLeiautes(const ContextoMontagem &ctx) {
    const auto fichas = LeLinhasFichas(ctx);
    for (const auto &entrada : LeDicFichas(ctx)) {
        const auto linhas = fichas.find(entrada.campos.value("Nu_Ficha").toString());
        if (linhas != fichas.end())
            Leiaute(entrada, linhas.value(), ctx.esquema).Valida();
    }
}

RegistroValidacao leiautes("leiaute dos registros das fichas", ValidaLeiautes);
} // namespace

} // namespace zovi::montagem
