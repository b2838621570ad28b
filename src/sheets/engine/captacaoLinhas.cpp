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

bool NaLista(int linha, int colunaGrade, ListaLinhas ListasColuna::*lista) {
    const int n = ColunaValorDaGrade(colunaGrade);
    return n != 0 && (ListasDaColuna(n).*lista).Contem(linha);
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

void IncluiNasListas(int linha, int colunaValor, int captacao) {
    IncluiNasListas(ListasDaColuna(colunaValor), linha, captacao);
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

void Inclui_Lista_Total_Col1(int linha) {
    aLinTotais_Col1.Insere(linha);
}
void Inclui_Lista_Formula_Col1(int linha) {
    aLinFormulas_Col1.Insere(linha);
}
void Inclui_Lista_Transporte_Col1(int linha) {
    aLinTransportadas_Col1.Insere(linha);
}
void Retira_Lista_Total_Col1(int linha) {
    aLinTotais_Col1.Retira(linha);
}
void Retira_Lista_Formula_Col1(int linha) {
    aLinFormulas_Col1.Retira(linha);
}
void Retira_Lista_Transporte_Col1(int linha) {
    aLinTransportadas_Col1.Retira(linha);
}
void Move_Protegida_Digitavel_Col1(int linha) {
    Move(aLinProtegidas_Col1, aLinDigitaveis_Col1, linha);
}
void Move_Protegida_Digitavel_Col2(int linha) {
    Move(aLinProtegidas_Col2, aLinDigitaveis_Col2, linha);
}
void Move_Protegida_Calculada_Col1(int linha) {
    Move(aLinProtegidas_Col1, aLinCalculadas_Col1, linha);
}
void Move_Protegida_Calculada_Col2(int linha) {
    Move(aLinProtegidas_Col2, aLinCalculadas_Col2, linha);
}
void Move_Digitavel_Protegida_Col1(int linha) {
    Move(aLinDigitaveis_Col1, aLinProtegidas_Col1, linha);
}
void Move_Digitavel_Protegida_Col2(int linha) {
    Move(aLinDigitaveis_Col2, aLinProtegidas_Col2, linha);
}
void Move_Digitavel_Calculada_Col1(int linha) {
    Move(aLinDigitaveis_Col1, aLinCalculadas_Col1, linha);
}
void Move_Digitavel_Calculada_Col2(int linha) {
    Move(aLinDigitaveis_Col2, aLinCalculadas_Col2, linha);
}
void Move_Calculada_Protegida_Col1(int linha) {
    Move(aLinCalculadas_Col1, aLinProtegidas_Col1, linha);
}
void Move_Calculada_Protegida_Col2(int linha) {
    Move(aLinCalculadas_Col2, aLinProtegidas_Col2, linha);
}
void Move_Calculada_Digitavel_Col1(int linha) {
    Move(aLinCalculadas_Col1, aLinDigitaveis_Col1, linha);
}
void Move_Calculada_Digitavel_Col2(int linha) {
    Move(aLinCalculadas_Col2, aLinDigitaveis_Col2, linha);
}

void Habilita_Linha_Grid(int tipo, int item, int colunaGrade, const QString &formula,
                         const QString &transporte, const QString &colunaValor, int mascara) {
    HabilitaLinha(tipo, item, colunaGrade, formula, transporte, ColunaValorDoTexto(colunaValor),
                  mascara);
}

void Desabilita_Linha_Grid(int item, int colunaGrade, const QString &colunaValor) {
    DesabilitaLinha(item, colunaGrade, ColunaValorDoTexto(colunaValor));
}

void HabilitaLinha(int tipo, int item, int colunaGrade, const QString &formula,
                   const QString &transporte, int colunaValor, int mascara) {
    const int linha = LinhaDoItem(item);
    const int n = ColunaDaRegra(colunaValor);
    const int simbolo = IndiceSimbolo(tipo);
    if (simbolo < 0)
        throw ErroZovi(Erro::ChamadaInvalida,
                       QString("Tipo de captação sem símbolo: %1").arg(tipo));
    LinhaFicha &l = LinhasFicha[linha];
    ColunaLinha &c = l.Coluna(n);
    const int antigo = c.captacao;
    l.simbolo = simbolo < aSimbolos.size() ? std::as_const(aSimbolos)[simbolo] : TextoVazio;
    // The rules enable the same lines with the same masks period after period: a line that
    // already shows the mask keeps the analysis it holds.
    DefineMascaraDoCodigo(c, mascara);
    c.formula = formula;
    c.transporte = transporte;
    ArrayGrid(linha, 1) = l.simbolo;
    if (ArrayGrid.Vazia(linha, colunaGrade))
        ArrayGrid(linha, colunaGrade) = TextoCelulaZero;
    if (antigo == tipo)
        return;
    const bool semLista = tipo == CaptacaoProtegida || tipo == CaptacaoTransporteTotal;
    const bool antigoComLista = antigo != CaptacaoProtegida && antigo != CaptacaoTransporteTotal;
    if (semLista && antigoComLista)
        MostraCaixa("Habilita Tipo " + QString::number(tipo).rightJustified(2), Caixa::Ok,
                    TituloAplicacao);
    else if (!semLista)
        MudaListas(ListasDaColuna(n), linha, antigo, tipo);
    c.captacao = tipo;
}

void DesabilitaLinha(int item, int colunaGrade, int colunaValor) {
    const int linha = LinhaDoItem(item);
    const int n = ColunaDaRegra(colunaValor);
    LinhaFicha &l = LinhasFicha[linha];
    ColunaLinha &c = l.Coluna(n);
    const int antigo = c.captacao;
    if (antigo == CaptacaoNaoAplicavel)
        return;
    l.simbolo = TextoSimboloBranco;
    TornaNaoAplicavel(c);
    c.formula.clear();
    c.transporte.clear();
    ArrayGrid(linha, colunaGrade) = QString();
    ArrayGrid(linha, 1) = TextoSimboloBranco;
    ListasColuna &listas = ListasDaColuna(n);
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

void GuardaEstadoDaColuna(int colunaGrade) {
    const int colunas = ArrayGrid.Colunas();
    if (!EstadosColunasGuardados || colunaGrade < 2 || colunaGrade >= colunas)
        return;
    if (aEstadoColunas.size() != colunas)
        aEstadoColunas.resize(colunas);
    const int n = std::max(1, ColunaValorDaGrade(colunaGrade));
    EstadoColuna &estado = aEstadoColunas[colunaGrade];
    estado.linhas.resize(LinhasFicha.size());
    // The kept state mostly holds already: only what changed is written.
    for (int r = 0; r < LinhasFicha.size(); ++r)
        if (const ColunaLinha &atual = LinhasFicha[r].Coluna(n); estado.linhas[r] != atual)
            estado.linhas[r] = atual;
    if (const ListasColuna &atuais = ListasDaColuna(n); estado.listas != atuais)
        estado.listas = atuais;
}

namespace {

const EstadoColuna *EstadoGuardado(int colunaGrade) {
    if (colunaGrade < 0 || colunaGrade >= aEstadoColunas.size())
        return nullptr;
    const EstadoColuna &estado = aEstadoColunas[colunaGrade];
    return estado.linhas.size() == LinhasFicha.size() && !estado.linhas.isEmpty() ? &estado
                                                                                  : nullptr;
}

} // namespace

const ColunaLinha &EstadoDaCelula(int linha, int colunaGrade) {
    if (const EstadoColuna *estado = EstadoGuardado(colunaGrade);
        estado && linha >= 0 && linha < estado->linhas.size())
        return estado->linhas[linha];
    return LinhasFicha.at(linha).Coluna(std::max(1, ColunaValorDaGrade(colunaGrade)));
}

const ListasColuna &ListasDoPeriodo(int colunaGrade) {
    if (const EstadoColuna *estado = EstadoGuardado(colunaGrade))
        return estado->listas;
    return ListasDaColuna(std::max(1, ColunaValorDaGrade(colunaGrade)));
}

int Tipo_Captacao_Linha(int linha, int colunaGrade) {
    const int n = ColunaValorDaGrade(colunaGrade);
    if (n == 0)
        return 0;
    if (linha < 0 || linha >= LinhasFicha.size())
        throw ErroZovi(Erro::IndiceForaDoIntervalo, QString("Linha fora da ficha: %1").arg(linha));
    return std::as_const(LinhasFicha)[linha].Coluna(n).captacao;
}

bool Linha_E_Total(int linha, int colunaGrade) {
    return NaLista(linha, colunaGrade, &ListasColuna::Totais);
}

bool Linha_E_Transporte(int linha, int colunaGrade) {
    return NaLista(linha, colunaGrade, &ListasColuna::Transportadas);
}

bool Linha_E_Protegida(int linha, int colunaGrade) {
    return NaLista(linha, colunaGrade, &ListasColuna::Protegidas);
}

bool MudaCor_Total(int linha, EstiloCelula &estilo) {
    if (MontagemOculta || linha < 0 || linha >= LinhasFicha.size())
        return false;
    const LinhaFicha &l = LinhasFicha[linha];
    const bool total = l.simbolo == "=" || l.Coluna(1).captacao == CaptacaoTransporteTotal;
    estilo.corTexto = total ? CorTotal : CorNormal;
    if (FichaCorrente == FichaLucrosAcumulados && linha >= PrimeiraLinhaLivro47 &&
        linha <= UltimaLinhaLivro47)
        estilo.destaque = 1;
    return true;
}

} // namespace zovi
