/*
 * Turns the R01 line into the new declaration that the import goes on to fill. LerR01 keeps the
 * line in RegR01 and writes a temporary DECLARACAO row, made current, for the checks to work on.
 * When they pass, that row is deleted, a declaration of the same identity is looked up and the
 * user is asked whether to replace it; CriaDeclaracaoImportada then creates the final row from
 * RegNova. A refusal leaves the temporary row in place, with its key in DeclaracaoTemporaria.
 */
#include "import/leituraR01.h"

#include "declarations/criacaoDeclaracao.h"
#include "fileformat/arquivoDeclaracao.h"
#include "fileformat/valoresControle.h"
#include "import/checks/criticaR01.h"
#include "import/errosImportacao.h"
#include "import/importacaoDeclaracao.h"
#include "import/leituraEmCurso.h"
#include "import/records/leituraRegistros.h"
#include "import/records/linhasImportadas.h"
#include "platform/caixaMensagem.h"
#include "platform/ponteiro.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/descricoes.h"
#include "store/estadoPrograma.h"
#include "store/exclusaoDeclaracao.h"
#include "store/marcadores.h"
#include "store/mensagens.h"
#include "store/regNova.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace zovi {

namespace {

constexpr int TamanhoR01 = 111;

// The DECLARACAO columns that R01 fills, by layout order.
struct ColunaR01 {
    int ordem;
    const char *coluna;
};
// Fields 7, 9 and 35 are absent because CriaLinhaTemporaria derives their columns through helpers;
// 31 and 32 go only into RegNova, in PreencheRegNova.
const ColunaR01 ColunasR01[] = {
    {4, "Nu_CNPJ"},
    {5, "In_Situacao_Declaracao"},
    {6, "In_Retificadora"},
    {8, "In_Evento"},
    {10, "Da_Periodo_Inicial"},
    {11, "Da_Periodo_Final"},
    {12, "In_Refis"},
    {13, "In_Paes"},
    {14, "In_RET"},
    {15, "In_PisPasepCofinsDiferenciadas"},
    {16, "In_Combustiveis"},
    {17, "In_Pneumaticos"},
    {18, "In_Maquinas_Agricolas"},
    {19, "In_Produtos_Farmaceuticos"},
    {20, "In_Perfumaria"},
    {21, "In_Bebidas"},
    {22, "In_Embalagens"},
    {23, "In_AutoPecas"},
    {24, "In_ZF_Manaus"},
    {25, "In_Papel"},
    {26, "In_PisPasepCofinsRegimeCumulativo"},
    {27, "In_Metodo"},
    {28, "In_Forma_Tributacao"},
    {29, "In_Qualificacao_PJ"},
    {30, "In_Forma_Apuracao"},
    {33, "In_IPI"},
    {34, "In_IPI_Mensal"},
    {36, "In_Fundos_Clubes"},
    {37, "In_Ativo_Exterior"},
    {38, "In_Oper_Exterior"},
    {39, "In_Oper_Exterior_Pessoa"},
    {40, "In_Lucro_Exterior"},
    {41, "In_Lucro_Inflacionario"},
    {42, "In_Lucro_Exploracao"},
    {43, "In_Isencao_Reducao"},
    {44, "In_AtivRural"},
    {45, "In_FinorFinamFunres"},
    {46, "In_Tipo_Entidade_Imunes_Isentas"},
    {47, "In_Desenquadramento"},
    {48, "Da_Desenquadramento"},
};

// With "0" in field 6 the number in field 7 is dropped, even if the file carries one.
QString NumeroRecibo() {
    return CampoR01(6) == "0" ? QString() : CampoR01(7);
}

// The file gives no year, so 2005 is appended: "1503" in field 9 becomes "15032005". Without an
// event, field 9 is ignored.
QString DataEvento() {
    return CampoR01(8) == "0" ? QString("00000000") : CampoR01(9) + "2005";
}

// The last excise-tax month of the temporary row: "00" and 1 to 12 as they stand, else 13.
int MesIPITemporario() {
    const QString mes = CampoR01(35);
    bool numero = false;
    const int valor = mes.toInt(&numero);
    // "07" gives 7 and "00" gives 0, while "0", "14" and a blank field all give 13.
    return mes == "00" || (numero && valor >= 1 && valor <= 12) ? valor : 13;
}

// Inserts the temporary row of the R01 checks, naming itself.
qint64 CriaLinhaTemporaria() {
    QStringList colunas;
    QVariantList valores;
    // Adds name and value together, so that each marker of the INSERT meets the value of its own
    // column.
    const auto poe = [&](const char *coluna, const QVariant &valor) {
        colunas.append(NomeColuna("DECLARACAO", coluna));
        valores.append(valor);
    };
    for (const ColunaR01 &c : ColunasR01)
        poe(c.coluna, CampoR01(c.ordem));
    poe("Nu_RecDecRetificada", NumeroRecibo());
    poe("Da_Evento", DataEvento());
    poe("In_IPI_Muda_Mes", MesIPITemporario());
    poe("In_Operacao", OperacaoTemporaria);
    // The same statements at every import: kept prepared.
    const qint64 chave =
        qint64(ExecutaInsercao("INSERT INTO DECLARACAO (" + colunas.join(", ") + ") VALUES (" +
                                   ListaMarcadores(colunas.size()) + ")",
                               valores));
    // The row can name itself only now, since its key is known only after the insertion.
    ExecutaComando("UPDATE DECLARACAO SET In_Decla_Excluida = ? WHERE In_Declaracao = ?",
                   {chave, chave});
    return chave;
}

void CarregaDeclaracao(qint64 chave) {
    const auto linha = PrimeiraLinha("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?", {chave});
    // The row was inserted just before, so its absence is an error, thrown inside the
    // RepeteComTratamento of LerR01.
    if (!linha)
        throw ErroZovi(Erro::SemRegistroCorrente, "Nenhum registro atual.");
    CarregaDeclaracaoCorrente(*linha);
}

// RegNova as R01 gives it: every field, so that nothing of an earlier new declaration stays.
void PreencheRegNova() {
    TypeNova &n = RegNova;
    n = TypeNova();
    n.Nu_CNPJ = CampoR01(4);
    n.In_Situacao_Declaracao = CampoR01(5);
    n.In_Retificadora = CampoR01(6);
    n.Nu_RecDecRetificada = NumeroRecibo();
    n.In_Evento = CampoR01(8);
    n.Da_Evento = DataEvento();
    n.Da_Periodo_Inicial = CampoR01(10);
    n.Da_Periodo_Final = CampoR01(11);
    n.In_Refis = CampoR01(12);
    n.In_Paes = CampoR01(13);
    n.In_RET = CampoR01(14);
    n.In_PisPasepCofinsDiferenciadas = CampoR01(15);
    n.In_Combustiveis = CampoR01(16);
    n.In_Pneumaticos = CampoR01(17);
    n.In_Maquinas_Agricolas = CampoR01(18);
    n.In_Produtos_Farmaceuticos = CampoR01(19);
    n.In_Perfumaria = CampoR01(20);
    n.In_Bebidas = CampoR01(21);
    n.In_Embalagens = CampoR01(22);
    n.In_AutoPecas = CampoR01(23);
    n.In_ZF_Manaus = CampoR01(24);
    n.In_Papel = CampoR01(25);
    n.In_PisPasepCofinsRegimeCumulativo = CampoR01(26);
    // Field 27 is passed over here; CriaDeclaracaoImportada writes it to In_Metodo once the row
    // exists.
    n.In_Forma_Tributacao = CampoR01(28);
    n.In_Qualificacao_PJ = CampoR01(29);
    n.In_Forma_Apuracao = CampoR01(30);
    const QString codigos = CampoR01(32);
    n.In_Trimestres_Apuracao_IR_CSLL = codigos;
    n.In_Trimestres_Arbitramento = TrimestresArbitramentoR01(CampoR01(28), CampoR01(31), codigos);
    n.In_IPI = CampoR01(33);
    n.In_IPI_Mensal = CampoR01(34);
    n.MesLimiteIPI = CampoR01(35);
    // Unlike MesIPITemporario this never turns into 13 by itself: a blank or non-numeric field
    // gives 0, and "14" stays 14.
    n.In_IPI_Muda_Mes = qint16(CampoR01(35).trimmed().toInt());
    n.In_Fundos_Clubes = CampoR01(36);
    n.In_Ativo_Exterior = CampoR01(37);
    n.In_Oper_Exterior = CampoR01(38);
    n.In_Oper_Exterior_Pessoa = CampoR01(39);
    n.In_Lucro_Exterior = CampoR01(40);
    n.In_Lucro_Inflacionario = CampoR01(41);
    n.In_Lucro_Exploracao = CampoR01(42);
    n.In_Isencao_Reducao = CampoR01(43);
    n.In_AtivRural = CampoR01(44);
    n.In_FinorFinamFunres = CampoR01(45);
    n.In_Tipo_Entidade_Imunes_Isentas = CampoR01(46);
    n.In_Desenquadramento = CampoR01(47);
    n.Da_Desenquadramento = CampoR01(48);
}

// The first listed declaration of the same identity; only complete declarations that no
// operation is replacing are offered.
std::optional<QSqlRecord> DeclaracaoMesmaIdentidade() {
    // In_Retificadora is part of the identity, so an original does not match a retificadora of the
    // same CNPJ. Of several matches the lowest key is taken.
    return PrimeiraLinha("SELECT * FROM DECLARACAO WHERE Nu_CNPJ = ? AND "
                         "In_Situacao_Declaracao = ? AND In_Retificadora = ? AND " +
                             FiltroDeclaracoesListadas + " ORDER BY In_Declaracao",
                         {CampoR01(4), CampoR01(5), CampoR01(6)});
}

// RegNova must be filled before CriaNovaDeclaracao, and the new key is read back from it
// afterwards.
void CriaDeclaracaoImportada(LeituraEmCurso &leitura) {
    PonteiroAmpulheta();
    PreencheRegNova();
    CriaNovaDeclaracao(0, OperacaoImportacao, 0);
    leitura.IdDeclaracaoImportada = RegNova.In_Declaracao;
    // In_Decla_Excluida holds the key of the declaration being replaced, or 0 when there is none.
    ExecutaComando(
        "UPDATE DECLARACAO SET In_Metodo = ?, In_Importacao = '1', In_Decla_Excluida = ? "
        "WHERE In_Declaracao = ?",
        {CampoR01(27), leitura.IdDeclaracaoSubstituida, leitura.IdDeclaracaoImportada});
    // The old declaration is marked with the new one's key, not deleted. If the mark cannot be
    // made the step fails, so the import does not go on with only one side of the link written.
    if (leitura.IdDeclaracaoSubstituida != 0 &&
        !MarcaDeclaracaoExistente(leitura.IdDeclaracaoSubstituida, leitura.IdDeclaracaoImportada))
        throw ErroZovi(Erro::ErroBanco, "Declaração substituída não marcada.");
    CarregaFields(true);
    AnotaLinhasEmBranco(leitura.IdDeclaracaoImportada);
    // Comes last because the panel is filled from RegDeclaracao, which must hold the new
    // declaration by then.
    Atualiza_Pic();
}

} // namespace

QString TrimestresArbitramentoR01(const QString &forma, const QString &indicadores,
                                  const QString &codigos) {
    if (forma != "8" && forma != "9")
        return indicadores;
    // One flag per character of codigos: "4114" gives "1001", and an empty text gives an empty
    // one.
    QString arbitrados;
    for (QChar c : codigos)
        arbitrados += c == '4' ? '1' : '0';
    return arbitrados;
}

void LerR01(LeituraEmCurso &leitura) {
    RotinaCorrente = "(LerR01)";
    leitura.IdDeclaracaoSubstituida = 0;
    const QString resto = LeRestoLinha(leitura, leitura.PosicaoArquivo + 3);
    // Padded or cut to 111 characters, so that the fields keep their places even on a line of the
    // wrong length. The temporary row is built from it before the length is tested, and that test
    // uses resto, which is not padded.
    RegR01 = (QString::fromLatin1(LeBytes(leitura, leitura.PosicaoArquivo, 3)) + resto)
                 .leftJustified(TamanhoR01, ' ', true);
    // The five are the three type characters and the two bytes of the line end: a rest of 106
    // characters moves the position on by 111.
    leitura.PosicaoArquivo += int(resto.size()) + 5;
    const int tamanho = TamanhoRegistro("01");

    // Comes before the checks because the errors of a refused R01 are listed under this row's key
    // (see ListaErrosImportacao).
    const bool temporaria = RepeteComTratamento([&] {
        leitura.DeclaracaoTemporaria = CriaLinhaTemporaria();
        CarregaDeclaracao(leitura.DeclaracaoTemporaria);
    });
    if (!temporaria)
        return;
    ++leitura.SequenciaRegistro;
    leitura.ChaveErro = "R01";

    // A wrong length leaves an error row for the list, while the two tests after it show a message
    // box and also clear ImportacaoValida.
    if (resto.size() != tamanho - 5) {
        grava_erro(AvisoImportacao, leitura.SequenciaRegistro, "R01", 0, "900030");
        leitura.ImportacaoRejeitada = true;
        return;
    }
    QString teste = resto;
    if (!TestaCaracterValido(teste, 2)) {
        leitura.ImportacaoRejeitada = true;
        MostraCaixa("R01 - " + TextoMensagem("900007"), Caixa::Critico, TituloAplicacao);
        leitura.ImportacaoValida = false;
        return;
    }
    if (leitura.SequenciaRegistro != 2) {
        PonteiroPadrao();
        if (leitura.SequenciaRegistro == 1) {
            leitura.ImportacaoRejeitada = true;
            ExibeMensagem("900001", Caixa::Critico);
        } else {
            ExibeMensagem("900002", Caixa::Critico);
        }
        leitura.ImportacaoValida = false;
        return;
    }

    CriticaR01(leitura);
    // Named again, since the checks may have put another routine's name here.
    RotinaCorrente = "(LerR01)";
    if (leitura.ImportacaoRejeitada)
        return;

    // Reached only when the checks pass. The temporary row goes before the search, so the search
    // cannot find it.
    const auto existente = RepeteComTratamento([&] {
        ExcluiDeclaracao(leitura.DeclaracaoTemporaria);
        leitura.DeclaracaoTemporaria = 0;
        LimpaDeclaracaoCorrente();
        return DeclaracaoMesmaIdentidade();
    });
    // Two levels of optional: an empty outer one means that the step itself failed, an empty inner
    // one that no declaration has this identity.
    if (!existente)
        return;
    leitura.ImportacaoRejeitada = false;
    if (*existente) {
        const QSqlRecord &d = **existente;
        PonteiroPadrao();
        const int resposta =
            ExibeMensagem("901100", Caixa::SimNao + Caixa::Pergunta, {},
                          ResumoDeclaracao(d.value("Nu_CNPJ").toString(),
                                           d.value("No_Nome_Empresarial").toString(),
                                           d.value("In_Situacao_Declaracao").toString(),
                                           d.value("In_Retificadora").toString()));
        // Any answer but yes ends the reading through its position. Nothing has been created yet
        // and the existing declaration is untouched.
        if (resposta != Caixa::RespSim) {
            leitura.PosicaoArquivo = PosicaoFimLeitura;
            return;
        }
        leitura.IdDeclaracaoSubstituida = d.value("In_Declaracao").toLongLong();
    }
    RepeteComTratamento([&] { CriaDeclaracaoImportada(leitura); });
}

} // namespace zovi
