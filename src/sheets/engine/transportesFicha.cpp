#include "sheets/engine/transportesFicha.h"

#include "sheets/engine/avaliacaoFormula.h"
#include "sheets/engine/captacaoLinhas.h"
#include "sheets/engine/configuracaoFicha.h"
#include "sheets/engine/estadoFicha.h"
#include "sheets/engine/leiturasFichas.h"
#include "sheets/engine/recalculoDeclaracao.h"
#include "sheets/engine/regrasTransporte.h"
#include "sheets/engine/totaisFicha.h"
#include "store/declaracaoCorrente.h"
#include "store/moeda.h"
#include "store/transportes.h"

namespace zovi {

namespace {

// The sheet, line and value column named by "F" + sheet code in five places + "I" + line in two
// digits + "C" + value column.
LinhaOutraFicha LinhaDaReferencia(const QString &referencia) {
    return LinhaOutraFicha(referencia.mid(1, 5).trimmed(),
                           QStringView(referencia).mid(7, 2).toInt(),
                           QStringView(referencia).mid(10, 1).toInt());
}

} // namespace

Moeda Le_Celula_Outra_Ficha(const QString &referencia, int periodo) {
    if (referencia.isEmpty())
        return Moeda();
    return LinhaDaReferencia(referencia).Celula(periodo);
}

OrigemTransporte::OrigemTransporte(int linha, int colunaValor)
    : linha(linha), colunaValor(colunaValor) {
    if (colunaValor < 1 || colunaValor > MaxColunasValor)
        return;
    const QString &origem = LinhasFicha.at(linha).Coluna(colunaValor).transporte;
    if (origem.isEmpty())
        return;
    if (origem.startsWith('#')) {
        codigo = origem.mid(1, 6);
        codigo.remove(u' ');
        forma = Forma::Codificada;
    } else {
        celula.emplace(LinhaDaReferencia(origem));
        forma = Forma::OutraFicha;
    }
}

Moeda OrigemTransporte::Valor(int periodo, int item, int colunaGrade) const {
    Moeda valor;
    switch (forma) {
    case Forma::Nenhuma:
        return Moeda();
    case Forma::Codificada:
        valor = Calcula_Transporte_Codificado(codigo, item, colunaValor, periodo);
        break;
    case Forma::OutraFicha:
        valor = celula->Celula(periodo);
        break;
    }
    if (!ValorNaFaixa(valor))
        valor = Moeda();
    return ArredondaPelaMascara(valor, linha, colunaGrade);
}

Moeda Valor_Transporte_Linha(int linha, int colunaValor, int periodo, int item, int colunaGrade) {
    return OrigemTransporte(linha, colunaValor).Valor(periodo, item, colunaGrade);
}

void Calcula_Transportes_Ficha(const QString &ficha) {
    if (RegDeclaracao.In_Situacao_Declaracao == "1" && !ficha.startsWith(u"06"))
        return;
    try {
        for (int n = 1; n <= std::min(QtdColunasValor, MaxColunasValor); ++n) {
            // A grid column's value column and period are the same for every line: found once.
            struct ColunaPeriodo {
                int g, colunaValor, periodo;
            };
            QList<ColunaPeriodo> colunas;
            colunas.reserve(ArrayGrid.UltimaColuna() / QtdColunasValor + 1);
            for (int g = 1 + n; g <= ArrayGrid.UltimaColuna(); g += QtdColunasValor)
                colunas.append({g, Coluna_Valor_Da_Coluna(FichaUnica, g, TipoPeriodo),
                                Periodo_Da_Coluna(FichaUnica, g, ficha)});
            for (const int linha : ListasDaColuna(n).Transportadas.Elementos()) {
                if (linha < 0)
                    break;
                const LinhaFicha &l = LinhasFicha.at(linha);
                if (l.Coluna(n).transporte.isEmpty())
                    continue;
                // The line's source, found at its first period and again when the value column
                // changes.
                std::optional<OrigemTransporte> origem;
                for (const auto &[g, colunaValor, periodo] : colunas) {
                    if (periodo == 0)
                        continue;
                    if (!origem || origem->ColunaValor() != colunaValor)
                        origem.emplace(linha, colunaValor);
                    const Moeda valor = origem->Valor(periodo, l.item, g);
                    if (Tipo_Captacao_Linha(FichaUnica, linha, g) == CaptacaoTransporteTotal) {
                        ArrayGrid.FormataCelula(linha, g, valor, l.Coluna(n).LidaExibicao());
                        continue;
                    }
                    if (RecalculandoDeclaracao) {
                        GravaTransporteMemoria(ficha, l.item, periodo, colunaValor, valor);
                        continue;
                    }
                    if (valor == ValorTransporteMemoria(ficha, l.item, periodo, colunaValor))
                        continue;
                    ArrayGrid.DefineQuantia(linha, g, valor);
                    GravaTransporteMemoria(ficha, l.item, periodo, colunaValor, valor);
                }
            }
        }
    } catch (const std::exception &falha) {
        ExibeFalhaCalculo(falha);
    }
}

} // namespace zovi
