/*
 * Prints the registration sheets 01, 02, 03 and 52 by building lists of layout steps that
 * ExecutaLeiaute carries out on the form. Each entry point first loads the sheet's dictionary
 * entry into a FichaEmMontagem, since the heading calls are handed it, then prints the heading and
 * the body. Sheets 01 and 02 choose their heading by ImpressaoFichaCorrente and leave the body to
 * CorpoFicha01 and CorpoFicha02; 03 and 52 build theirs in place. Values come from the form's
 * record sets and the global RegDeclaracao, so both must hold the same declaration. Exceptions
 * raised inside the try blocks go to TrataErroImpressao.
 */
#include "printing/sheets/fichasCadastrais.h"

#include "printing/descricoesImpressao.h"
#include "printing/paginaFicha.h"
#include "printing/sheets/leiauteImpressao.h"
#include "printkit/paginaImpressao.h"
#include "sheets/engine/configuracaoFicha.h"
#include "sheets/engine/estadoFicha.h"
#include "shell/estadoComandos.h"
#include "store/declaracaoCorrente.h"
#include "store/descricoes.h"
#include "store/erros.h"
#include "store/formasTributacao.h"
#include "store/imunesIsentas.h"
#include "store/mascarasExibicao.h"
#include "store/moeda.h"
#include "store/nomesCodigos.h"

namespace zovi {

namespace {

using namespace Leiaute;

// Characters of the qualification text that fit on its first line; CorpoFicha01 moves the rest to
// ColunaQualificacao on the next one.
constexpr int CorteQualificacao = 94;
constexpr int ColunaQualificacao = 33;
constexpr int ColunaTrimestres = 42;
// Compared with the lines already used, not with a number of successors: a new page starts once
// the count is above 55.
constexpr int LimiteSucessoras = 55;
// Lines charged for each successor, the same whether or not the percentage line is printed.
constexpr int LinhasSucessora = 7;

// Only the value is trimmed, so the list entries must be written without blanks. A blank code
// matches none of the lists used here.
bool Entre(const QString &valor, const QStringList &lista) {
    return lista.contains(valor.trimmed());
}

// The entry of a text list by the code's numeric value from 1; 0 or out of range: empty.
QString Entrada(const QStringList &lista, const QString &codigo) {
    // toInt gives 0 for blank or non-numeric text, which the range test below turns into an empty
    // result. Code "2" reads index 1.
    const int numero = codigo.trimmed().toInt();
    return numero >= 1 && numero <= lista.size() ? lista[numero - 1] : QString();
}

// The order is the code order that Entrada relies on: 1 is Anual, 2 Trimestral, 3 Desobrigada.
// Reordering the entries changes what is printed.
const QStringList ApuracaoCSLL = {"Anual", "Trimestral", "Desobrigada"};
// Entries start at the degree sign because CorpoFicha01 puts the quarter's number in front of
// them. Their order is the code order, 1 to 4.
const QStringList ApuracaoTrimestre = {"° Trimestre Real-Estimativa", "° Trimestre Real-Trimestral",
                                       "° Trimestre Presumido", "° Trimestre Arbitrado"};

// "1° Trimestre e 3° Trimestre", "1° Trimestre, 3° Trimestre e 4° Trimestre": at most three.
QString TrimestresArbitrados(const QString &indicadores) {
    // The patterns with exactly two quarters marked. They decide whether the first joint is " e "
    // or a comma.
    static const QStringList DoisTrimestres = {"1100", "1010", "1001", "0110", "0101", "0011"};
    QStringList trimestres;
    // Position i of the indicators stands for quarter i + 1, and the scan stops once three are
    // found. "1011" gives quarters 1, 3 and 4.
    for (int i = 0; i < indicadores.size() && trimestres.size() < 3; ++i)
        if (indicadores[i] == QLatin1Char('1'))
            trimestres << QString::number(i + 1) + "° Trimestre";
    QString texto;
    // The first quarter gets no separator. "1010" is in the list above and gives "1° Trimestre e
    // 3° Trimestre"; "1011" is not, so its first joint is a comma and its second " e ".
    for (qsizetype i = 0; i < trimestres.size(); ++i) {
        if (i == 1)
            texto += DoisTrimestres.contains(indicadores) ? " e " : ", ";
        else if (i == 2)
            texto += " e ";
        texto += trimestres[i];
    }
    return texto;
}

// The title block of sheets 01 and 02 in folder mode.
void BlocoTitulo(const FichaEmMontagem &montagem, FormImpressao &form, bool linhaAntes) {
    // Size 11 and bold stay in force after the block, which is why both body functions start by
    // setting size 9 and turning bold off.
    QList<PassoLeiaute> passos = {Tamanho(11), Negrito(true)};
    if (linhaAntes)
        passos << Vazia();
    // The title comes from the dictionary entry, so Carrega_Config_Ficha must have filled montagem
    // before this call.
    passos << Regua() << Avanca() << Texto(montagem.RegConfigFicha.No_Descricao_Impressao)
           << Desce(0.25) << Regua();
    ExecutaLeiaute(form, passos);
}

// A text that may carry a line break: its second line starts at the left edge.
QList<PassoLeiaute> Linhas(const QString &texto) {
    QList<PassoLeiaute> passos;
    // Text without a break gives one step, and an empty text still gives one empty step, so the
    // caller's line is printed either way.
    for (const QString &linha : texto.split("\r\n"))
        passos << Texto(linha);
    return passos;
}

// Collects the whole body in one list and prints it at the end. The tax form, the qualification
// and the entity type decide which lines appear; most other values come from RsDeclaracao through
// d, which trims them, and some from RegDeclaracao.
void CorpoFicha01(FormImpressao &form) {
    const QSqlRecord &rs = form.RsDeclaracao;
    auto d = [&rs](const char *coluna) { return TextoCampo(rs, coluna).trimmed(); };
    const TypeDeclaracao &reg = RegDeclaracao;
    // These three codes are compared as text throughout the function, so their blanks are removed
    // once here; a padded "1 " would match none of the direct comparisons.
    const QString forma = reg.In_Forma_Tributacao.semBrancos();
    const QString qualificacao = reg.In_Qualificacao_PJ.semBrancos();
    const QString entidade = reg.In_Tipo_Entidade_Imunes_Isentas.semBrancos();
    const QString ano = AnoDaSituacao(d("In_Situacao_Declaracao"));

    // The text passed with true leaves its line open, so that Direita can put the year at the
    // right of the same line.
    QList<PassoLeiaute> passos = {Tamanho(9),
                                  Negrito(false),
                                  NovaLinha(),
                                  Texto("CNPJ:  " + Mascarado(d("Nu_CNPJ"), Mascara::CNPJ), true),
                                  Direita("Ano-Calendário: " + ano),
                                  Avanca()};
    // Code 1 is the special situation, which adds the event and its date; any other value prints
    // as Normal. Both branches leave the line open for the Retificadora text that follows.
    if (reg.In_Situacao_Declaracao.semBrancos() != "1") {
        passos << Texto("Situação da Declaração:  Normal", true);
    } else {
        passos << Texto("Situação da Declaração:  Especial") << Avanca()
               << Texto("Evento:  " + NomeSituacaoEspecial(d("In_Evento")) + B(15) +
                            "Data do Evento:  " + Mascarado(reg.Da_Evento, Mascara::Data),
                        true);
    }
    passos << Direita("Retificadora:  " + SimNao(d("In_Retificadora"))) << Avanca()
           << Texto("Optante pelo Refis:  " + SimNao(d("In_Refis")) + B(15) +
                        "Optante pelo PAES:  " + SimNao(d("In_Paes")),
                    true);
    // The PAES text has left its line open. Forms 1, 3 and 4 with qualification 2 or 3, and form 7
    // with an entity accepted by EntidadeComRET, complete it with the RET answer; the other cases
    // of these four forms get an empty text that ends it.
    if ((Entre(forma, {"1", "3", "4"}) && Entre(qualificacao, {"2", "3"})) ||
        (forma == "7" && EntidadeComRET(entidade)))
        passos << Direita("Optante pelo RET:  " + SimNao(d("In_RET")));
    else if (Entre(forma, {"1", "3", "4", "7"}))
        passos << Texto({});
    // The stored period dates carry no year, so ano is appended to both before the date mask:
    // "0101" and "2004" become "01012004". A blank or all-zero start leaves the period line out.
    if (d("Da_Periodo_Inicial").toInt() != 0)
        passos << NovaLinha()
               << Texto("Período:  " + Mascarado(d("Da_Periodo_Inicial") + ano, Mascara::Data) +
                        "  a  " + Mascarado(d("Da_Periodo_Final") + ano, Mascara::Data));
    // Codes outside 1 to 9, including blank ones, which read as 0, print the label with no name
    // and are not looked up.
    const int numeroForma = forma.toInt();
    passos << Avanca()
           << Texto("Forma de Tributação do Lucro:  " + (numeroForma >= 1 && numeroForma <= 9
                                                             ? NomeFormaTributacao(forma, 1)
                                                             : QString()));
    // Built before the branches because two places use it: here for the forms that are not immune
    // or exempt, and after the CSLL line for those that are.
    const QString textoQualificacao = TextoQualificacaoPJ(forma, qualificacao, entidade, 0);
    if (!ImuneOuIsenta(forma)) {
        passos << Avanca();
        // Qualification 3 is cut after 94 characters. A shorter text is unharmed: left returns it
        // whole and mid returns an empty string for the second line.
        if (qualificacao == "3")
            passos << Texto(textoQualificacao.left(CorteQualificacao))
                   << Em(ColunaQualificacao, textoQualificacao.mid(CorteQualificacao));
        else
            passos << Texto(textoQualificacao);
    }
    // Forms 4 and 5 list the quarters marked in the indicator string, at most three of them.
    if (Entre(forma, {"4", "5"}))
        passos << Avanca()
               << Texto("Trimestre de Arbitramento:  " +
                        TrimestresArbitrados(d("In_Trimestres_Arbitramento")));
    // Only code 1 prints Anual here. The immune and exempt branch further down uses ApuracaoCSLL
    // instead, because it has a third outcome.
    if (Entre(forma, {"1", "4"}))
        passos << Avanca()
               << Texto(
                      "Apuração do IRPJ e da CSLL:  " +
                      QString(reg.In_Forma_Apuracao.semBrancos() == "1" ? "Anual" : "Trimestral"));
    // Forms 8 and 9 can change the method from quarter to quarter, so each quarter has its own
    // code and its own line.
    if (Entre(forma, {"8", "9"})) {
        passos << Avanca() << Texto("Apuração do IRPJ e da CSLL por trimestre: ", true);
        const QString codigos = reg.In_Trimestres_Apuracao_IR_CSLL;
        for (int trimestre = 1; trimestre <= 4; ++trimestre) {
            // One character for each quarter, in order. With "2300" the first quarter gives "1°
            // Trimestre Real-Trimestral" and the second "2° Trimestre Presumido".
            const QString texto = Entrada(ApuracaoTrimestre, codigos.mid(trimestre - 1, 1));
            // A 0, a blank or a missing character yields an empty entry, and that quarter gets no
            // line.
            if (!texto.isEmpty())
                passos << Em(ColunaTrimestres, QString::number(trimestre) + texto);
        }
    }
    // Immune and exempt declarations print the qualification here, after the CSLL line, instead of
    // after the tax form. The date of Desenquadramento appears only with indicator 1.
    if (ImuneOuIsenta(forma)) {
        passos << Avanca()
               << Texto("Apuração da CSLL:  " + Entrada(ApuracaoCSLL, reg.In_Forma_Apuracao))
               << Avanca() << Texto(textoQualificacao) << Avanca()
               << Texto(d("In_Desenquadramento") == "1"
                            ? "Desenquadramento:  SIM" + B(10) +
                                  "Data:  " + Mascarado(reg.Da_Desenquadramento, Mascara::Data)
                            : QString("Desenquadramento:  NÃO"));
    }

    // Label and column of each product, in printing order; the leading blanks indent them under
    // the heading about differentiated rates.
    const QList<std::pair<QString, const char *>> produtos = {
        {"    Combustiveis:  ", "In_Combustiveis"},
        {"    Pneumáticos:  ", "In_Pneumaticos"},
        {"    Embalagens:  ", "In_Embalagens"},
        {"    Produtos Farmacêuticos:  ", "In_Produtos_Farmaceuticos"},
        {"    Bebidas:  ", "In_Bebidas"},
        {"    Proc. Fabric. na Z.F.M.:  ", "In_ZF_Manaus"},
        {"    Máq. Agrículas, Autopropulsadas e Veíc. Automotores:  ", "In_Maquinas_Agricolas"},
        {"    Prod. de Perfumaria/Toucador/Cosméticos:  ", "In_Perfumaria"},
        {"    Papel Imune:  ", "In_Papel"},
        {"    AutoPeças:  ", "In_AutoPecas"}};
    // Prepared once because two branches below may append it; if neither does, nothing of it is
    // printed.
    QList<PassoLeiaute> linhasProdutos;
    for (const auto &[rotulo, coluna] : produtos)
        linhasProdutos << Avanca() << Texto(rotulo + SimNao(d(coluna)));
    const QString diferenciadas = "Apuração de PIS/Pasep e Cofins a Alíquotas Diferenciadas:  ";
    const QString indicadorDiferenciadas = d("In_PisPasepCofinsDiferenciadas");
    // Outside form 7, the product list is printed only when the indicator is 1, and qualifications
    // 2 and 3 skip the whole section. Form 7 prints the list whatever the indicator says, unless
    // EntidadeDeFundos accepts the entity.
    if (forma != "7" && !Entre(qualificacao, {"2", "3"})) {
        passos << NovaLinha();
        if (indicadorDiferenciadas == "1")
            passos << Texto(diferenciadas + "SIM") << linhasProdutos;
        else
            passos << Texto(diferenciadas + "NÃO");
    } else if (forma == "7" && !EntidadeDeFundos(entidade)) {
        passos << NovaLinha() << Texto(diferenciadas + SimNao(indicadorDiferenciadas))
               << linhasProdutos;
    }

    if (Entre(forma, {"1", "4", "7", "8", "9"})) {
        const QString regime = d("In_PisPasepCofinsRegimeCumulativo");
        // Forms 1 and 7 need a regime other than 0. Form 4 depends on qualification 1 alone, and
        // forms 8 and 9 need both a regime other than 0 and a qualification other than 4.
        const bool imprimeRegime =
            (Entre(forma, {"1", "7"}) && regime != "0") || (forma == "4" && qualificacao == "1") ||
            (Entre(forma, {"8", "9"}) && qualificacao != "4" && regime != "0");
        if (imprimeRegime)
            passos << NovaLinha()
                   << Texto("Apuração do PIS/PASEP - Regime " +
                            QString(regime == "1" ? "Cumulativo" : "Não-Cumulativo"));
        // Regime 2 prints all three methods as a form to be ticked; marca puts the cross on the
        // one equal to In_Metodo, and another code leaves all three open.
        if (regime == "2") {
            const QString metodo = d("In_Metodo");
            auto marca = [&metodo](const char *codigo) {
                return QString(metodo == codigo ? "( X )" : "(   )");
            };
            passos << Avanca()
                   << Texto("    Método de Determinação dos Créditos de Pis/Pasep não-cumulativo")
                   << Avanca()
                   << Texto("      " + marca("1") +
                            " Incidência Não-Cumulativa sobre Receita Total")
                   << Avanca()
                   << Texto("      Incidência Não-Cumulativa sobre Receita Parcial e/ou Receita de "
                            "Exportação")
                   << Avanca()
                   << Texto("        " + marca("2") +
                            " Com base na Proporção dos Custos Diretamente Apropriados")
                   << Avanca()
                   << Texto("        " + marca("3") +
                            " Com base na Proporção da Receita Bruta Auferida");
        }
    }

    passos << NovaLinha()
           << Texto("Apuração e Informações de IPI no Período:  " +
                    QString(d("In_IPI") == "1" ? "SIM" : "NÃO"));

    // The answers from here on depend on the kind of declarant. Immune and exempt ones get only
    // the assets abroad and, for fund entities, the fund administrator line.
    if (!ImuneOuIsenta(forma)) {
        passos << Avanca()
               << Texto("Administradora de Fundos e Clubes de Investimento:  " +
                        SimNao(d("In_Fundos_Clubes")))
               << Avanca() << Texto("Ativos no Exterior:  " + SimNao(d("In_Ativo_Exterior")))
               << Avanca()
               << Linhas(TextoCaracteristicaDeclaracao(forma, qualificacao, "1",
                                                       reg.In_Oper_Exterior.semBrancos(),
                                                       reg.In_Oper_Exterior_Pessoa.semBrancos()));
        const QString participacoes =
            "Participações no Exterior:  " + SimNao(d("In_Lucro_Exterior"));
        // Forms 2 and 5 show the holdings abroad only for declarants in Refis, together with the
        // exemption line; with other forms the holdings line is unconditional.
        if (!Entre(forma, {"2", "5"}))
            passos << NovaLinha() << Texto(participacoes);
        else if (d("In_Refis") == "1")
            passos << NovaLinha() << Texto(participacoes) << Avanca()
                   << Texto("Isenção e Redução do Imposto:  " + SimNao(d("In_Isencao_Reducao")));
        // The lines on inflationary profit and on the funds need a form accepted by ComLucroReal;
        // those on exploration profit and rural activity also need qualification 1.
        if (ComLucroReal(forma)) {
            passos << Avanca()
                   << Texto(TextoCaracteristicaDeclaracao(
                          forma, qualificacao, "2", reg.In_Lucro_Inflacionario.semBrancos(), {}))
                   << Avanca() << Texto("Finor/Finam/Funres:  " + SimNao(d("In_FinorFinamFunres")));
            if (qualificacao == "1")
                passos << Avanca()
                       << Texto(TextoCaracteristicaDeclaracao(
                              forma, qualificacao, "3", reg.In_Lucro_Exploracao.semBrancos(), {}))
                       << Avanca()
                       << Texto(TextoCaracteristicaDeclaracao(forma, qualificacao, "9",
                                                              reg.In_AtivRural.semBrancos(), {}));
        }
    } else {
        passos << Avanca();
        if (EntidadeDeFundos(entidade))
            passos << Texto("Administradora de Fundos e Clubes de Investimentos:  " +
                            SimNao(d("In_Fundos_Clubes")));
        passos << Avanca() << Texto("Ativos no Exterior:  " + SimNao(d("In_Ativo_Exterior")));
    }
    ExecutaLeiaute(form, passos);
}

// Unlike in CorpoFicha01, d does not trim here, so the codes that are looked up or tested for
// emptiness are trimmed one by one.
void CorpoFicha02(FormImpressao &form) {
    const QSqlRecord &rs = form.RsDeclaracao;
    auto d = [&rs](const char *coluna) { return TextoCampo(rs, coluna); };
    QList<PassoLeiaute> passos = {Tamanho(9),
                                  Negrito(false),
                                  NovaLinha(),
                                  Texto("Nome Empresarial: ", true),
                                  Quebrado(80, 19, d("No_Nome_Empresarial")),
                                  NovaLinha(),
                                  Texto("Código da Natureza Jurídica:")};
    // A blank code leaves the heading alone, with neither lookup nor dash. Otherwise the masked
    // code keeps its line open and the description follows it, wrapped at 82 characters with the
    // continuation at column 10.
    const QString natureza = d("Co_Natureza_Juridica").trimmed();
    if (!natureza.isEmpty())
        passos << Avanca()
               << Texto(Mascarado(natureza, FormatoImpressao::NaturezaJuridica) + " - ", true)
               << Quebrado(82, 10, DescNaturezaJuridica(natureza));
    passos << NovaLinha() << Texto("Código da Atividade Econômica (CNAE-Fiscal):");
    const QString atividade = d("Co_Atividade_Economica").trimmed();
    if (!atividade.isEmpty())
        passos << Avanca() << Texto(Mascarado(atividade, FormatoImpressao::Atividade) + " - ", true)
               << Quebrado(82, 15, DescAtividadeEconomica(atividade));
    // Trimmed so that a code made of blanks counts as absent; the UF line then keeps its layout
    // with an empty text at column 23.
    const QString municipio = d("Co_Municipio").trimmed();
    passos << NovaLinha() << Texto("Logradouro: " + d("No_Logradouro")) << NovaLinha()
           << Texto("Número: " + d("Nu_Numero") + B(8) + "Complemento: " + d("No_Complemento"),
                    true)
           << Direita("Bairro/Distrito: " + d("No_Bairro")) << NovaLinha()
           << Texto("UF: " + d("Co_UF_Logradouro"), true)
           << Em(23, municipio.isEmpty() ? QString() : "Município: " + DescMunicipio(municipio),
                 true)
           << Direita("CEP: " + Mascarado(d("Nu_CEP_UF_Logradouro"), FormatoImpressao::Cep))
           << NovaLinha()
           << Texto("DDD: " + d("Nu_DDD_Logradouro") + B(15) + "Telefone: " + d("Nu_Telefone"))
           // The fax, the post box and the e-mail, each after an empty line, are never left
           // alone on a page.
           << Juntas(6) << NovaLinha()
           << Texto("DDD: " + d("Nu_DDD_Fax") + B(15) + "FAX: " + d("Nu_Fax")) << NovaLinha()
           << Texto("Caixa Postal: " + d("Nu_Caixa_Postal"), true)
           << Direita("UF: " + d("Co_UF_Caixa_Postal") + B(30) +
                      "CEP: " + Mascarado(d("Nu_CEP_Caixa_Postal"), FormatoImpressao::Cep))
           << NovaLinha() << Texto("Correio Eletrônico: " + d("No_Email"));
    ExecutaLeiaute(form, passos);
}

} // namespace

// As the current sheet it prints the ordinary sheet header; in folder mode it prints the
// declaration header, the sheet's continuation and a title block. The body is the same for both.
void ImprimeFicha01(FormImpressao &form) {
    try {
        FichaEmMontagem montagem;
        Carrega_Config_Ficha(montagem, 2, "01");
        if (ImpressaoFichaCorrente) {
            Ident_Ficha(montagem, form, "01");
        } else {
            // The cover's page is page 1; the headers after it count on from there.
            ImprimeCabecalhoDeclaracao(form);
            // Must come after the declaration header and before ContinuaFicha, so that the cover
            // keeps its own number and what follows uses the next.
            ++form.PaginaImpressao;
            ContinuaFicha(montagem, form, "01");
            BlocoTitulo(montagem, form, false);
        }
        // The heading calls above may leave the printing cancelled, so the flag is read again
        // before the body is laid out.
        if (form.CancelaImpressao)
            return;
        CorpoFicha01(form);
    } catch (...) {
        TrataErroImpressao(form);
    }
}

void ImprimeFicha02(FormImpressao &form) {
    // A cancellation during an earlier sheet stops this one before its dictionary entry is loaded.
    if (form.CancelaImpressao)
        return;
    try {
        FichaEmMontagem montagem;
        Carrega_Config_Ficha(montagem, 2, "02");
        if (ImpressaoFichaCorrente) {
            Ident_Ficha(montagem, form, "02");
        } else {
            ContinuaFicha(montagem, form, "02");
            // The blank line before the title, which sheet 01 does not ask for, separates this
            // block from what already stands on the page.
            BlocoTitulo(montagem, form, true);
        }
        CorpoFicha02(form);
    } catch (...) {
        TrataErroImpressao(form);
    }
}

void ImprimeFicha03(FormImpressao &form) {
    try {
        // Size and bold are set before Ident_Ficha because the sheet header is printed with
        // whatever the printer has in force.
        form.impressora->DefineTamanho(11);
        form.impressora->DefineNegrito(true);
        FichaEmMontagem montagem;
        Carrega_Config_Ficha(montagem, 2, "03");
        Ident_Ficha(montagem, form, "03");
        if (form.CancelaImpressao)
            return;
        // Atual needs a current record, so an empty set becomes an error. It is thrown inside the
        // try and reaches the catch below, by which time the sheet header has been printed.
        if (form.RsFicha.Fim())
            throw ErroZovi(Erro::SemRegistroCorrente, "Nenhum registro atual.");
        const QSqlRecord &rs = form.RsFicha.Atual();
        auto d = [&rs](const char *coluna) { return TextoCampo(rs, coluna); };
        // Text and bold flag of each line, in printing order; the two section titles are the bold
        // ones.
        const QList<std::pair<QString, bool>> linhas = {
            {"DADOS DO REPRESENTANTE DA PESSOA JURÍDICA", true},
            {"Nome: " + d("No_Representante"), false},
            {"CPF: " + Mascarado(d("Nu_CPF_Representante"), Mascara::CPF), false},
            {"DDD: " + d("Nu_DDD_Telefone_Representante") + B(19) + "Telefone: " +
                 d("Nu_Telefone_Representante") + B(17) + "Ramal: " + d("Nu_Ramal_Representante"),
             false},
            {"DDD: " + d("Nu_DDD_Fax_Representante") + B(19) + "Fax: " + d("Nu_Fax_Representante"),
             false},
            {"Correio Eletrônico: " + d("No_Email_Representante"), false},
            {"DADOS DO RESPONSÁVEL PELO PREENCHIMENTO", true},
            {"Nome: " + d("No_Responsavel"), false},
            {"CPF: " + Mascarado(d("Nu_CPF_Responsavel"), Mascara::CPF), false},
            {"CRC: " + d("Nu_CRC_Responsavel") + B(19) + "UF: " + d("Co_UF_CRC_Responsavel"),
             false},
            {"DDD: " + d("Nu_DDD_Telefone_Responsavel") + B(19) + "Telefone: " +
                 d("Nu_Telefone_Responsavel") + B(17) + "Ramal: " + d("Nu_Ramal_Responsavel"),
             false},
            {"DDD: " + d("Nu_DDD_Fax_Responsavel") + B(19) + "Fax: " + d("Nu_Fax_responsavel"),
             false},
            {"Correio Eletrônico: " + d("No_Email_Responsavel"), false}};
        QList<PassoLeiaute> passos = {Tamanho(9)};
        for (const auto &[texto, negrito] : linhas)
            passos << NovaLinha() << Negrito(negrito) << Texto(texto);
        passos << Negrito(false);
        ExecutaLeiaute(form, passos);
    } catch (...) {
        TrataErroImpressao(form);
    }
}

// An empty RsFicha prints the header alone. The event and its date belong to the declaration and
// repeat in each block; the number, CNPJ, name and percentage come from the successor's record.
void ImprimeFicha52(FormImpressao &form) {
    try {
        FichaEmMontagem montagem;
        Carrega_Config_Ficha(montagem, 2, "52");
        Ident_Ficha(montagem, form, "52");
        const QString evento = TextoCampo(form.RsDeclaracao, "In_Evento").trimmed();
        const QString nomeEvento = NomeSituacaoEspecial(evento);
        // Events 2 and 3 print no percentage line.
        const bool semPercentual = evento == "2" || evento == "3";
        int contador = 0;
        for (RegistrosImpressao &rs = form.RsFicha; !rs.Fim(); rs.Proximo()) {
            if (form.CancelaImpressao)
                return;
            // Tested before a block, so a full page with no successor left opens no new one. Eight
            // blocks take the count to 56, above 55, and the ninth starts a page with the count
            // back at 0.
            if (contador > LimiteSucessoras) {
                Ident_Ficha(montagem, form, "52");
                contador = 0;
            }
            const QSqlRecord &sucessora = rs.Atual();
            QList<PassoLeiaute> passos = {
                Tamanho(9),
                Negrito(false),
                Avanca(),
                Texto(FormataMascara(Campo(sucessora, "N"), "000") + ".Evento: " + nomeEvento),
                Avanca(),
                Texto("    Data: " + Mascarado(RegDeclaracao.Da_Evento, Mascara::Data)),
                Avanca(),
                Texto("    CNPJ da Sucessora: " +
                      Mascarado(TextoCampo(sucessora, "Nu_CNPJ_Sucessora"), Mascara::CNPJ)),
                Avanca(),
                Texto("    Nome Empresarial: ", true),
                Quebrado(80, 23, TextoCampo(sucessora, "No_Empresarial"))};
            if (!semPercentual) {
                // A null percentage prints as a bare "%", which keeps it distinct from a stored
                // zero.
                const QVariant percentual = Campo(sucessora, "Va_Percentual_Patrimonio_Liquido");
                passos << Avanca()
                       << Texto("    Percentual do Patrimônio Líquido: " +
                                (percentual.isNull()
                                     ? QString()
                                     : Moeda::DeVariant(percentual).TextoRegional()) +
                                "%");
            }
            passos << Desce(0.25) << Vazia();
            ExecutaLeiaute(form, passos);
            contador += LinhasSucessora;
        }
    } catch (...) {
        TrataErroImpressao(form);
    }
}

} // namespace zovi
