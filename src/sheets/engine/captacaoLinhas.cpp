#include "sheets/engine/captacaoLinhas.h"

#include "platform/caixaMensagem.h"
#include "sheets/engine/estadoFicha.h"
#include "sheets/engine/mascarasLinhas.h"
#include "store/erros.h"
#include "store/estadoMontagem.h"
#include "store/estadoPrograma.h"

#include <algorithm>

namespace zovi {

namespace {

// Texts that the rules give line after line, made once.
const QString TextoCelulaZero = "0";
const QString TextoSimboloBranco = " ";
const QString TextoVazio;

const QColor CorTotal(0, 0, 255);
const QColor CorNormal(0, 0, 0);
const QString FichaLucrosAcumulados = "47";
constexpr int PrimeiraLinhaLivro47 = 19;
constexpr int UltimaLinhaLivro47 = 21;

void Move(ListaLinhas &de, ListaLinhas &para, int linha) {
    para.Insere(linha);
    de.Retira(linha);
}

// Symbol index of the capture types a line is enabled with; -1 for those without one.
int IndiceSimbolo(int tipo) {
    switch (tipo) {
    case CaptacaoDigitavel:
    case CaptacaoProtegida:
    case CaptacaoTransporteTotal:
        return 0;
    case CaptacaoTotal:
        return 1;
    case CaptacaoFormula:
        return 3;
    case CaptacaoTransporte:
        return 2;
    default:
        return -1;
    }
}

// The list changes of a line going from one capture type to another (1 to 4, or from 6).
void MudaListas(ListasColuna &l, int linha, int antigo, int novo) {
    switch (antigo * 10 + novo) {
    case 12:
        l.Totais.Insere(linha), l.Formulas.Insere(linha), Move(l.Digitaveis, l.Protegidas, linha);
        break;
    case 13:
        l.Formulas.Insere(linha), Move(l.Digitaveis, l.Calculadas, linha);
        break;
    case 14:
        l.Transportadas.Insere(linha), Move(l.Digitaveis, l.Calculadas, linha);
        break;
    case 21:
        l.Totais.Retira(linha), l.Formulas.Retira(linha), Move(l.Protegidas, l.Digitaveis, linha);
        break;
    case 23:
        l.Totais.Retira(linha), Move(l.Protegidas, l.Calculadas, linha);
        break;
    case 24:
        l.Totais.Retira(linha), l.Formulas.Retira(linha), l.Transportadas.Insere(linha);
        Move(l.Protegidas, l.Calculadas, linha);
        break;
    case 31:
        l.Formulas.Retira(linha), Move(l.Calculadas, l.Digitaveis, linha);
        break;
    case 32:
        l.Totais.Insere(linha), Move(l.Calculadas, l.Protegidas, linha);
        break;
    case 34:
        l.Formulas.Retira(linha), l.Transportadas.Insere(linha);
        break;
    case 41:
        l.Transportadas.Retira(linha), Move(l.Calculadas, l.Digitaveis, linha);
        break;
    case 42:
        l.Totais.Insere(linha), l.Formulas.Insere(linha), l.Transportadas.Retira(linha);
        Move(l.Calculadas, l.Protegidas, linha);
        break;
    case 43:
        l.Formulas.Insere(linha), l.Transportadas.Retira(linha);
        break;
    case 61:
        Move(l.Protegidas, l.Digitaveis, linha);
        break;
    case 62:
        l.Totais.Insere(linha), l.Formulas.Insere(linha);
        break;
    case 63:
        l.Formulas.Insere(linha), Move(l.Protegidas, l.Calculadas, linha);
        break;
    case 64:
        l.Transportadas.Insere(linha), Move(l.Protegidas, l.Calculadas, linha);
        break;
    default:
        break;
    }
}

// The value column a rule names: the first, or else the second.
int ColunaDaRegra(int colunaValor) {
    return colunaValor == 1 ? 1 : 2;
}

int ColunaValorDoTexto(const QString &colunaValor) {
    return colunaValor.size() == 1 && colunaValor.front() == u'1' ? 1 : 2;
}

bool NaLista(const FichaEmMontagem &montagem, int linha, int colunaGrade,
             ListaLinhas ListasColuna::*lista) {
    const int n = ColunaValorDaGrade(montagem, colunaGrade);
    return n != 0 && (montagem.ListasDaColuna(n).*lista).Contem(linha);
}

} // namespace

void DefineMascaraDoCodigo(ColunaLinha &c, int codigo) {
    const QString &mascara = MascaraDoCodigo(codigo);
    if (c.mascaraExibicao == mascara && c.mascaraEntrada == mascara)
        return;
    const MascaraAnalisada &m = AnaliseDaMascara(mascara);
    DefineExibicao(c, m);
    c.mascaraEntrada = m.texto;
}

void IncluiNasListas(FichaEmMontagem &montagem, int linha, int colunaValor, int captacao) {
    IncluiNasListas(montagem.ListasDaColuna(colunaValor), linha, captacao);
}

void IncluiNasListas(ListasColuna &l, int linha, int captacao) {
    switch (captacao) {
    case CaptacaoDigitavel:
        l.Digitaveis.Insere(linha);
        break;
    case CaptacaoTotal:
        l.Protegidas.Insere(linha), l.Totais.Insere(linha), l.Formulas.Insere(linha);
        break;
    case CaptacaoFormula:
        l.Calculadas.Insere(linha), l.Formulas.Insere(linha);
        break;
    case CaptacaoTransporte:
        l.Calculadas.Insere(linha), l.Transportadas.Insere(linha);
        break;
    case CaptacaoProtegida:
    case CaptacaoNaoAplicavel:
        l.Protegidas.Insere(linha);
        break;
    case CaptacaoTransporteTotal:
        l.Protegidas.Insere(linha), l.Transportadas.Insere(linha);
        break;
    default:
        break;
    }
}

void Inclui_Lista_Total_Col1(FichaEmMontagem &montagem, int linha) {
    montagem.aListasLinhas[0].Totais.Insere(linha);
}
void Inclui_Lista_Formula_Col1(FichaEmMontagem &montagem, int linha) {
    montagem.aListasLinhas[0].Formulas.Insere(linha);
}
void Inclui_Lista_Transporte_Col1(FichaEmMontagem &montagem, int linha) {
    montagem.aListasLinhas[0].Transportadas.Insere(linha);
}
void Retira_Lista_Total_Col1(FichaEmMontagem &montagem, int linha) {
    montagem.aListasLinhas[0].Totais.Retira(linha);
}
void Retira_Lista_Formula_Col1(FichaEmMontagem &montagem, int linha) {
    montagem.aListasLinhas[0].Formulas.Retira(linha);
}
void Retira_Lista_Transporte_Col1(FichaEmMontagem &montagem, int linha) {
    montagem.aListasLinhas[0].Transportadas.Retira(linha);
}
void Move_Protegida_Digitavel_Col1(FichaEmMontagem &montagem, int linha) {
    Move(montagem.aListasLinhas[0].Protegidas, montagem.aListasLinhas[0].Digitaveis, linha);
}
void Move_Protegida_Digitavel_Col2(FichaEmMontagem &montagem, int linha) {
    Move(montagem.aListasLinhas[1].Protegidas, montagem.aListasLinhas[1].Digitaveis, linha);
}
void Move_Protegida_Calculada_Col1(FichaEmMontagem &montagem, int linha) {
    Move(montagem.aListasLinhas[0].Protegidas, montagem.aListasLinhas[0].Calculadas, linha);
}
void Move_Protegida_Calculada_Col2(FichaEmMontagem &montagem, int linha) {
    Move(montagem.aListasLinhas[1].Protegidas, montagem.aListasLinhas[1].Calculadas, linha);
}
void Move_Digitavel_Protegida_Col1(FichaEmMontagem &montagem, int linha) {
    Move(montagem.aListasLinhas[0].Digitaveis, montagem.aListasLinhas[0].Protegidas, linha);
}
void Move_Digitavel_Protegida_Col2(FichaEmMontagem &montagem, int linha) {
    Move(montagem.aListasLinhas[1].Digitaveis, montagem.aListasLinhas[1].Protegidas, linha);
}
void Move_Digitavel_Calculada_Col1(FichaEmMontagem &montagem, int linha) {
    Move(montagem.aListasLinhas[0].Digitaveis, montagem.aListasLinhas[0].Calculadas, linha);
}
void Move_Digitavel_Calculada_Col2(FichaEmMontagem &montagem, int linha) {
    Move(montagem.aListasLinhas[1].Digitaveis, montagem.aListasLinhas[1].Calculadas, linha);
}
void Move_Calculada_Protegida_Col1(FichaEmMontagem &montagem, int linha) {
    Move(montagem.aListasLinhas[0].Calculadas, montagem.aListasLinhas[0].Protegidas, linha);
}
void Move_Calculada_Protegida_Col2(FichaEmMontagem &montagem, int linha) {
    Move(montagem.aListasLinhas[1].Calculadas, montagem.aListasLinhas[1].Protegidas, linha);
}
void Move_Calculada_Digitavel_Col1(FichaEmMontagem &montagem, int linha) {
    Move(montagem.aListasLinhas[0].Calculadas, montagem.aListasLinhas[0].Digitaveis, linha);
}
void Move_Calculada_Digitavel_Col2(FichaEmMontagem &montagem, int linha) {
    Move(montagem.aListasLinhas[1].Calculadas, montagem.aListasLinhas[1].Digitaveis, linha);
}

void Habilita_Linha_Grid(FichaEmMontagem &montagem, int tipo, int item, int colunaGrade,
                         const QString &formula, const QString &transporte,
                         const QString &colunaValor, int mascara) {
    HabilitaLinha(montagem, tipo, item, colunaGrade, formula, transporte,
                  ColunaValorDoTexto(colunaValor), mascara);
}

void Desabilita_Linha_Grid(FichaEmMontagem &montagem, int item, int colunaGrade,
                           const QString &colunaValor) {
    DesabilitaLinha(montagem, item, colunaGrade, ColunaValorDoTexto(colunaValor));
}

void HabilitaLinha(FichaEmMontagem &montagem, int tipo, int item, int colunaGrade,
                   const QString &formula, const QString &transporte, int colunaValor,
                   int mascara) {
    auto &grid = montagem.ArrayGrid;
    const int linha = montagem.LinhaDoItem(item);
    const int n = ColunaDaRegra(colunaValor);
    const int simbolo = IndiceSimbolo(tipo);
    if (simbolo < 0)
        throw ErroZovi(Erro::ChamadaInvalida,
                       QString("Tipo de captação sem símbolo: %1").arg(tipo));
    LinhaFicha &l = montagem.LinhasFicha[linha];
    ColunaLinha &c = l.Coluna(n);
    const int antigo = c.captacao;
    l.simbolo = simbolo < aSimbolos.size() ? std::as_const(aSimbolos)[simbolo] : TextoVazio;
    // The rules enable the same lines with the same masks period after period: a line that
    // already shows the mask keeps the analysis it holds.
    DefineMascaraDoCodigo(c, mascara);
    c.formula = formula;
    c.transporte = transporte;
    grid(linha, 1) = l.simbolo;
    if (grid.Vazia(linha, colunaGrade))
        grid(linha, colunaGrade) = TextoCelulaZero;
    if (antigo == tipo)
        return;
    const bool semLista = tipo == CaptacaoProtegida || tipo == CaptacaoTransporteTotal;
    const bool antigoComLista = antigo != CaptacaoProtegida && antigo != CaptacaoTransporteTotal;
    if (semLista && antigoComLista)
        MostraCaixa("Habilita Tipo " + QString::number(tipo).rightJustified(2), Caixa::Ok,
                    TituloAplicacao);
    else if (!semLista)
        MudaListas(montagem.ListasDaColuna(n), linha, antigo, tipo);
    c.captacao = tipo;
}

void DesabilitaLinha(FichaEmMontagem &montagem, int item, int colunaGrade, int colunaValor) {
    auto &grid = montagem.ArrayGrid;
    const int linha = montagem.LinhaDoItem(item);
    const int n = ColunaDaRegra(colunaValor);
    LinhaFicha &l = montagem.LinhasFicha[linha];
    ColunaLinha &c = l.Coluna(n);
    const int antigo = c.captacao;
    if (antigo == CaptacaoNaoAplicavel)
        return;
    l.simbolo = TextoSimboloBranco;
    TornaNaoAplicavel(c);
    c.formula.clear();
    c.transporte.clear();
    grid(linha, colunaGrade) = QString();
    grid(linha, 1) = TextoSimboloBranco;
    ListasColuna &listas = montagem.ListasDaColuna(n);
    switch (antigo) {
    case CaptacaoDigitavel:
        Move(listas.Digitaveis, listas.Protegidas, linha);
        break;
    case CaptacaoTotal:
        listas.Totais.Retira(linha), listas.Formulas.Retira(linha);
        break;
    case CaptacaoFormula:
        listas.Formulas.Retira(linha), Move(listas.Calculadas, listas.Protegidas, linha);
        break;
    case CaptacaoTransporte:
        Move(listas.Calculadas, listas.Protegidas, linha), listas.Transportadas.Retira(linha);
        break;
    default:
        break;
    }
}

void GuardaEstadoDaColuna(FichaEmMontagem &montagem, int colunaGrade) {
    const int colunas = montagem.ArrayGrid.Colunas();
    if (!montagem.EstadosColunasGuardados || colunaGrade < 2 || colunaGrade >= colunas)
        return;
    if (montagem.aEstadoColunas.size() != colunas)
        montagem.aEstadoColunas.resize(colunas);
    const int n = std::max(1, ColunaValorDaGrade(montagem, colunaGrade));
    EstadoColuna &estado = montagem.aEstadoColunas[colunaGrade];
    const QList<LinhaFicha> &linhas = montagem.LinhasFicha;
    estado.linhas.resize(linhas.size());
    // The kept state mostly holds already: only what changed is written.
    for (int r = 0; r < linhas.size(); ++r)
        if (const ColunaLinha &atual = linhas[r].Coluna(n); estado.linhas[r] != atual)
            estado.linhas[r] = atual;
    if (const ListasColuna &atuais = montagem.ListasDaColuna(n); estado.listas != atuais)
        estado.listas = atuais;
}

namespace {

const EstadoColuna *EstadoGuardado(const FichaEmMontagem &montagem, int colunaGrade) {
    if (colunaGrade < 0 || colunaGrade >= montagem.aEstadoColunas.size())
        return nullptr;
    const EstadoColuna &estado = montagem.aEstadoColunas[colunaGrade];
    return estado.linhas.size() == montagem.LinhasFicha.size() && !estado.linhas.isEmpty()
               ? &estado
               : nullptr;
}

} // namespace

const ColunaLinha &EstadoDaCelula(const FichaEmMontagem &montagem, int linha, int colunaGrade) {
    if (const EstadoColuna *estado = EstadoGuardado(montagem, colunaGrade);
        estado && linha >= 0 && linha < estado->linhas.size())
        return estado->linhas[linha];
    return montagem.LinhasFicha.at(linha).Coluna(
        std::max(1, ColunaValorDaGrade(montagem, colunaGrade)));
}

const ListasColuna &ListasDoPeriodo(const FichaEmMontagem &montagem, int colunaGrade) {
    if (const EstadoColuna *estado = EstadoGuardado(montagem, colunaGrade))
        return estado->listas;
    return montagem.ListasDaColuna(std::max(1, ColunaValorDaGrade(montagem, colunaGrade)));
}

int Tipo_Captacao_Linha(const FichaEmMontagem &montagem, int linha, int colunaGrade) {
    const int n = ColunaValorDaGrade(montagem, colunaGrade);
    if (n == 0)
        return 0;
    if (linha < 0 || linha >= montagem.LinhasFicha.size())
        throw ErroZovi(Erro::IndiceForaDoIntervalo, QString("Linha fora da ficha: %1").arg(linha));
    return montagem.LinhasFicha[linha].Coluna(n).captacao;
}

bool Linha_E_Total(const FichaEmMontagem &montagem, int linha, int colunaGrade) {
    return NaLista(montagem, linha, colunaGrade, &ListasColuna::Totais);
}

bool Linha_E_Transporte(const FichaEmMontagem &montagem, int linha, int colunaGrade) {
    return NaLista(montagem, linha, colunaGrade, &ListasColuna::Transportadas);
}

bool Linha_E_Protegida(const FichaEmMontagem &montagem, int linha, int colunaGrade) {
    return NaLista(montagem, linha, colunaGrade, &ListasColuna::Protegidas);
}

bool MudaCor_Total(const FichaEmMontagem &montagem, int linha, EstiloCelula &estilo) {
    if (MontagemOculta || linha < 0 || linha >= montagem.LinhasFicha.size())
        return false;
    const LinhaFicha &l = montagem.LinhasFicha[linha];
    const bool total = l.simbolo == "=" || l.Coluna(1).captacao == CaptacaoTransporteTotal;
    estilo.corTexto = total ? CorTotal : CorNormal;
    if (FichaCorrente == FichaLucrosAcumulados && linha >= PrimeiraLinhaLivro47 &&
        linha <= UltimaLinhaLivro47)
        estilo.destaque = 1;
    return true;
}

} // namespace zovi
