#include "store/declaracaoCorrente.h"

#include "store/consultaCampo.h"
#include "store/estabelecimentoCorrente.h"
#include "store/estadoPrograma.h"
#include "store/leituraRegistro.h"

#include <limits>
#include <type_traits>

namespace zovi {

namespace {

// Every field loaded from a column of the same name, in the record's order. The two names
// looked up at load are not columns.
template <class Visitante> void ParaCadaColuna(TypeDeclaracao &r, Visitante &&f) {
#define ZOVI_CAMPO(nome) f(#nome, r.nome)
    ZOVI_CAMPO(In_Declaracao);
    ZOVI_CAMPO(Nu_CNPJ);
    ZOVI_CAMPO(In_Situacao_Declaracao);
    ZOVI_CAMPO(In_Evento);
    ZOVI_CAMPO(Da_Evento);
    ZOVI_CAMPO(In_Desenquadramento);
    ZOVI_CAMPO(Da_Desenquadramento);
    ZOVI_CAMPO(In_Retificadora);
    ZOVI_CAMPO(Nu_RecDecRetificada);
    ZOVI_CAMPO(Da_Periodo_Inicial);
    ZOVI_CAMPO(Da_Periodo_Final);
    ZOVI_CAMPO(In_Forma_Tributacao);
    ZOVI_CAMPO(In_Forma_Apuracao);
    ZOVI_CAMPO(In_Qualificacao_PJ);
    ZOVI_CAMPO(In_Tipo_Entidade_Imunes_Isentas);
    ZOVI_CAMPO(In_Oper_Exterior);
    ZOVI_CAMPO(In_Oper_Exterior_Pessoa);
    ZOVI_CAMPO(In_Lucro_Inflacionario);
    ZOVI_CAMPO(In_Lucro_Exploracao);
    ZOVI_CAMPO(In_Lucro_Exterior);
    ZOVI_CAMPO(In_Fundos_Clubes);
    ZOVI_CAMPO(In_AtivRural);
    ZOVI_CAMPO(In_Refis);
    ZOVI_CAMPO(In_Paes);
    ZOVI_CAMPO(In_RET);
    ZOVI_CAMPO(In_Ativo_Exterior);
    ZOVI_CAMPO(In_PisPasepCofinsRegimeCumulativo);
    ZOVI_CAMPO(In_Metodo);
    ZOVI_CAMPO(In_PisPasepCofinsDiferenciadas);
    ZOVI_CAMPO(In_Combustiveis);
    ZOVI_CAMPO(In_Produtos_Farmaceuticos);
    ZOVI_CAMPO(In_Perfumaria);
    ZOVI_CAMPO(In_Maquinas_Agricolas);
    ZOVI_CAMPO(In_Pneumaticos);
    ZOVI_CAMPO(In_Bebidas);
    ZOVI_CAMPO(In_Embalagens);
    ZOVI_CAMPO(In_AutoPecas);
    ZOVI_CAMPO(In_ZF_Manaus);
    ZOVI_CAMPO(In_Papel);
    ZOVI_CAMPO(In_Isencao_Reducao);
    ZOVI_CAMPO(In_FinorFinamFunres);
    ZOVI_CAMPO(In_IPI);
    ZOVI_CAMPO(In_IPI_Mensal);
    ZOVI_CAMPO(In_IPI_Meses);
    ZOVI_CAMPO(In_IPI_Muda_Mes);
    ZOVI_CAMPO(In_Trimestres_Real);
    ZOVI_CAMPO(In_Trimestres_Presumido);
    ZOVI_CAMPO(In_Trimestres_Arbitramento);
    ZOVI_CAMPO(In_Trimestres_Periodo);
    ZOVI_CAMPO(In_Periodos_Estimativa);
    ZOVI_CAMPO(In_Meses_Real);
    ZOVI_CAMPO(In_Meses_Presumido);
    ZOVI_CAMPO(In_Meses_Arbitramento);
    ZOVI_CAMPO(In_Meses_Periodo);
    ZOVI_CAMPO(In_Trimestres_Apuracao_IR_CSLL);
    ZOVI_CAMPO(In_Meses_Apuracao_IR_CSLL);
    ZOVI_CAMPO(No_Nome_Empresarial);
    ZOVI_CAMPO(Co_Natureza_Juridica);
    ZOVI_CAMPO(Co_Atividade_Economica);
    ZOVI_CAMPO(Co_UF_Logradouro);
    ZOVI_CAMPO(Pri_Trimestre_Periodo);
    ZOVI_CAMPO(Ult_Trimestre_Periodo);
    ZOVI_CAMPO(Pri_Mes_Periodo);
    ZOVI_CAMPO(Ult_Mes_Periodo);
    ZOVI_CAMPO(Pri_Trimestre_Arbitramento);
    ZOVI_CAMPO(In_Qtd_Trimestres_Periodo);
    ZOVI_CAMPO(In_Qtd_Meses_Periodo);
#undef ZOVI_CAMPO
}

template <class Inteiro> void LeNumero(Inteiro &campo, const QVariant &valor, const char *nome) {
    campo = Inteiro(LeInteiroColuna(valor, QLatin1String(nome), std::numeric_limits<Inteiro>::min(),
                                    std::numeric_limits<Inteiro>::max()));
}

// The code moved to the left and padded again; its name, or blank when the code is empty.
template <int C, int N>
void AjustaCodigoENome(CampoFixo<C> &codigo, CampoFixo<N> &nome, const char *tabela,
                       const char *colunaNome, const char *colunaCodigo) {
    codigo = codigo.semBrancos();
    if (codigo.semBrancos().isEmpty())
        nome = QString();
    else
        nome = BuscaCampoTabela(tabela, {{colunaCodigo, codigo.texto()}}, colunaNome);
}

// The names of the loaded columns, in the order they are loaded.
ColunasLidas &ColunasDeclaracao() {
    static ColunasLidas colunas = [] {
        QStringList nomes;
        TypeDeclaracao modelo;
        ParaCadaColuna(modelo,
                       [&](const char *nome, auto &) { nomes.append(QLatin1String(nome)); });
        return ColunasLidas(nomes);
    }();
    return colunas;
}

} // namespace

void CarregaDeclaracaoCorrente(const QSqlRecord &registro) {
    const ColunasLidas::Linha linha = ColunasDeclaracao().Le(registro);
    qsizetype i = 0;
    ParaCadaColuna(RegDeclaracao, [&](const char *nome, auto &campo) {
        const QVariant valor = linha.Valor(i++);
        if constexpr (std::is_integral_v<std::remove_reference_t<decltype(campo)>>)
            LeNumero(campo, valor, nome);
        else
            campo = valor;
    });
    AjustaCodigoENome(RegDeclaracao.Co_Natureza_Juridica, RegDeclaracao.No_Natureza_Juridica,
                      "CB_NATUREZA_JURIDICA", "No_Natureza_Juridica", "Co_Natureza_Juridica");
    AjustaCodigoENome(RegDeclaracao.Co_Atividade_Economica, RegDeclaracao.No_Atividade,
                      "CB_ATIVIDADE_ECONOMICA", "No_Atividade", "Co_Atividade");
}

void LimpaDeclaracaoCorrente() {
    RegDeclaracao = TypeDeclaracao();
}

void LimpaDeclaracaoEEstabelecimento() {
    LimpaDeclaracaoCorrente();
    LimpaEstabelecimentoCorrente();
}

void SalvaCopiaDeclaracao() {
    RegDeclaracaoCopia = RegDeclaracao;
}

void RestauraCopiaDeclaracao() {
    RegDeclaracao = RegDeclaracaoCopia;
}

void GuardaDeclaracaoCorrente() {
    SalvaCopiaDeclaracao();
    SalvaCopiaEstabelecimento();
    SeqEmpresaCopia = SeqEmpresaCorrente;
}

void RecuperaDeclaracaoCorrente() {
    RestauraCopiaDeclaracao();
    RestauraCopiaEstabelecimento();
    SeqEmpresaCorrente = SeqEmpresaCopia;
}

} // namespace zovi
