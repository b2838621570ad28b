// The schema of the per-declaration tables: backup order, keys before the line columns, and the
// column positions that the program reads, copies or writes by position.
#include "montabase/montabase.h"

namespace zovi::montagem {

namespace {
// A nonzero posicaoCopia must fit within this count, and each position from 1 up to it needs a
// table. Adding a declaration table means raising this number and also the literal 74 in
// ValidaListaDeclaracao, which looks up the last table by that value.
constexpr int QtdTabelasDeclaracao = 74;

// Columns that identify a grid row; they stand before the first "Linha_" column.
const QStringList ChavesGrade = {"In_Declaracao",  "In_Ficha",     "In_Seq_Estabelecimento",
                                 "In_Seq_Empresa", "In_Trimestre", "In_Mes",
                                 "In_Coluna"};
// The sheet and parent keys stand before the period and column keys.
const QStringList ChavesPeriodo = {"In_Trimestre", "In_Mes", "In_Coluna"};

// The 62 columns that the creation of a declaration writes: with the key they are the first 63
// columns, and the copy of a stored declaration takes the columns from ordinal 63 on.
const QStringList ColunasCriacao = {"In_Operacao",
                                    "Nu_CNPJ",
                                    "In_Situacao_Declaracao",
                                    "In_Retificadora",
                                    "Nu_RecDecRetificada",
                                    "In_Evento",
                                    "Da_Evento",
                                    "In_Desenquadramento",
                                    "Da_Desenquadramento",
                                    "Da_Periodo_Inicial",
                                    "Da_Periodo_Final",
                                    "In_Forma_Tributacao",
                                    "In_Forma_Apuracao",
                                    "In_Qualificacao_PJ",
                                    "In_Tipo_Entidade_Imunes_Isentas",
                                    "In_Oper_Exterior",
                                    "In_Oper_Exterior_Pessoa",
                                    "In_Lucro_Inflacionario",
                                    "In_Lucro_Exploracao",
                                    "In_Lucro_Exterior",
                                    "In_Fundos_Clubes",
                                    "In_AtivRural",
                                    "In_Refis",
                                    "In_Paes",
                                    "In_RET",
                                    "In_Ativo_Exterior",
                                    "In_PisPasepCofinsRegimeCumulativo",
                                    "In_PisPasepCofinsDiferenciadas",
                                    "In_Combustiveis",
                                    "In_Produtos_Farmaceuticos",
                                    "In_Perfumaria",
                                    "In_Maquinas_Agricolas",
                                    "In_Pneumaticos",
                                    "In_Bebidas",
                                    "In_Embalagens",
                                    "In_AutoPecas",
                                    "In_ZF_Manaus",
                                    "In_Papel",
                                    "In_Isencao_Reducao",
                                    "In_FinorFinamFunres",
                                    "In_IPI",
                                    "In_IPI_Mensal",
                                    "In_IPI_Meses",
                                    "In_IPI_Muda_Mes",
                                    "In_Trimestres_Real",
                                    "In_Trimestres_Presumido",
                                    "In_Trimestres_Arbitramento",
                                    "In_Trimestres_Periodo",
                                    "In_Periodos_Estimativa",
                                    "In_Meses_Real",
                                    "In_Meses_Presumido",
                                    "In_Meses_Arbitramento",
                                    "In_Meses_Periodo",
                                    "In_Trimestres_Apuracao_IR_CSLL",
                                    "In_Meses_Apuracao_IR_CSLL",
                                    "Pri_Trimestre_Periodo",
                                    "Ult_Trimestre_Periodo",
                                    "Pri_Mes_Periodo",
                                    "Ult_Mes_Periodo",
                                    "Pri_Trimestre_Arbitramento",
                                    "In_Qtd_Trimestres_Periodo",
                                    "In_Qtd_Meses_Periodo"};

// One run of columns whose ordinals are pinned. Ordinals count from 0, so the IPI_ESTABELECIMENTOS
// entry, with primeira 5 and two names, asks for In_Substituto at 5 and In_Substituido at 6. An
// entry with -1 can hold just one name, because a second one would fall past the end of the table.
struct Posicoes {
    const char *tabela;
    int primeira;      // position of the first name; -1 the last column, -2 wherever it stands
    QStringList nomes; // consecutive columns from there
};

// Columns read or written by position, and the blocks that the file layout walks one by one.
const QList<Posicoes> PosicoesFixas = {
    {"DECLARACAO", 0, {"In_Declaracao"}},
    {"DECLARACAO", -1, {"In_Decla_Excluida"}},
    {"DECLARACAO",
     -2,
     {"No_Nome_Empresarial", "Co_Natureza_Juridica", "Co_Atividade_Economica", "No_Logradouro",
      "Nu_Numero", "No_Complemento", "No_Bairro", "Co_UF_Logradouro", "Co_Municipio",
      "Nu_CEP_UF_Logradouro", "Nu_DDD_Logradouro", "Nu_Telefone", "Nu_DDD_Fax", "Nu_Fax",
      "Nu_Caixa_Postal", "Co_UF_Caixa_Postal", "Nu_CEP_Caixa_Postal", "No_Email"}},
    {"REPRESENTANTE_RESPONSAVEL",
     0,
     {"In_Declaracao", "No_Representante", "Nu_CPF_Representante", "Nu_DDD_Telefone_Representante",
      "Nu_Telefone_Representante", "Nu_Ramal_Representante", "Nu_DDD_Fax_Representante",
      "Nu_Fax_Representante", "No_Email_Representante", "No_Responsavel", "Nu_CPF_Responsavel",
      "Nu_CRC_Responsavel", "Co_UF_CRC_Responsavel", "Nu_DDD_Telefone_Responsavel",
      "Nu_Telefone_Responsavel", "Nu_Ramal_Responsavel", "Nu_DDD_Fax_Responsavel",
      "Nu_Fax_Responsavel", "No_Email_Responsavel"}},
    {"PJ_LUCRO_REAL", 1, {"In_Trimestre"}},
    {"PJ_LUCROS_PREJUIZOS_ACUMULADOS", 7, {"Linha_05"}},
    {"PJ_LUCROS_PREJUIZOS_ACUMULADOS", 10, {"Linha_08"}},
    {"PJ_IR_LUCRO_REAL",
     3,
     {"Linha_01", "Linha_02", "Linha_03", "Linha_04", "Linha_05", "Linha_06", "Linha_07",
      "Linha_08"}},
    {"PJ_INFORMACOES_PAES",
     3,
     {"Linha_01", "Linha_02", "Linha_03", "Linha_04", "Linha_05", "Linha_06", "Linha_07",
      "Linha_08", "Linha_09", "Linha_10", "Linha_11", "Linha_12"}},
    {"PJ_BENS_EXTERIOR",
     0,
     {"In_Declaracao", "In_Seq_Bens", "Co_Tipo_Bem", "Co_Pais", "No_Descricao", "Va_AnoAnterior",
      "Va_AnoCalendario"}},
    {"PJ_DIRIGENTES_SOCIOS_TITULAR",
     0,
     {"In_Declaracao", "In_Ficha", "In_Seq_Dirigentes", "Co_Pais", "In_PF_PJ", "Nu_CPF_CNPJ",
      "No_Nome_Empresarial", "In_Qualificacao_Socio", "Va_Percentual_Total",
      "Va_Percentual_Votante", "Nu_CPF_Representante", "In_Qualificacao_Repre", "Va_Lucro",
      "Va_Juros_Capital", "Va_Rendimentos", "Va_IR_Retido_Fonte"}},
    {"IPI_ESTABELECIMENTOS", 5, {"In_Substituto", "In_Substituido"}},
    {"IPI_APURACAO_SALDO", 0, {"In_Seq_Estabelecimento", "In_Mes", "In_Periodo"}},
    {"IPI_REMETENTE_DESTINATARIO_MERC_INS", 5, {"IN_SUBSTITUICAO_TRIBUTARIA"}},
    {"IPI_ENTRADAS_SAIDAS_MERC_INS", 7, {"IN_SUBSTITUICAO_TRIBUTARIA"}},
    {"TC_REMETENTES_DESTINATARIO_DIVISAS", 4, {"Co_Pais"}},
    {"PJ_COLIGADAS_CONTROLADAS", 8, {"Co_Pais"}},
    {"PJ_FUNDOS_CLUBES_INVESTIMENTO", 6, {"Da_Abertura", "Data_Encerramento"}},
    {"TRANSPORTE",
     0,
     {"In_Declaracao", "In_Ficha", "Seq_Campo", "In_Periodo", "In_Coluna", "Va_Transporte"}},
};

// Schema names are compared without regard to case, so a column may be spelled in the schema with
// other capitals than in the lists above.
bool Igual(const QString &a, const QString &b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Gives the ordinal counted from 0, or -1 when the table has no such column. Callers need no
// separate test for a missing column, because their range checks reject -1.
int PosicaoColuna(const Tabela &t, const QString &nome) {
    const Coluna *c = t.Procura(nome);
    return c ? c->posicao : -1;
}

// The reference points into esquema and stays valid only as long as esquema does. A missing table
// ends the validation with ErroDados, so callers can use the result without a null test.
const Tabela &TabelaObrigatoria(const Esquema &esquema, const QString &nome) {
    const Tabela *t = esquema.Procura(nome);
    if (!t)
        throw ErroDados(QString("data/schema: falta a tabela %1").arg(nome));
    return *t;
}

// Works in two passes: the first indexes the tables by backup position and proves that positions 1
// to 74 are all taken, the second checks how each indexed table hangs from its parent. The second
// pass reads the index, so a table left out of it gets no parent check.
void ValidaListaDeclaracao(const Esquema &esquema) {
    // Holds pointers to the elements of esquema.tabelas, not copies, which is what lets the parent
    // loop recognise DECLARACAO by its address.
    QHash<int, const Tabela *> porPosicao;
    for (const auto &t : esquema.tabelas) {
        // Position 0 marks a table outside the declaration's set: it takes no place in the order
        // and is refused further down as a parent of a table that has one.
        if (!t.posicaoCopia)
            continue;
        if (t.posicaoCopia > QtdTabelasDeclaracao)
            throw ErroDados(t.origem +
                            QString(": backup_position acima de %1").arg(QtdTabelasDeclaracao));
        // This has to come before the insert, because QHash::insert replaces the value under an
        // existing key: the earlier table would drop out of the index and never have its parent
        // checked.
        if (porPosicao.contains(t.posicaoCopia))
            throw ErroDados(t.origem + QString(": backup_position %1 repetida (%2)")
                                           .arg(t.posicaoCopia)
                                           .arg(porPosicao[t.posicaoCopia]->nome));
        porPosicao.insert(t.posicaoCopia, &t);
    }
    // A gap must be found before the lines below read positions 1 and 74 with operator[], which
    // would insert a null pointer for an absent key and then dereference it.
    for (int i = 1; i <= QtdTabelasDeclaracao; ++i)
        if (!porPosicao.contains(i))
            throw ErroDados(QString("data/schema: nenhuma tabela na backup_position %1").arg(i));
    // The declaration comes first and TRANSPORTE last in the backup order. The literal 74 has to
    // follow QtdTabelasDeclaracao when the number of tables changes.
    if (!Igual(porPosicao[1]->nome, "DECLARACAO") || !Igual(porPosicao[74]->nome, "TRANSPORTE"))
        throw ErroDados(porPosicao[1]->origem + ": as posições 1 e 74 são DECLARACAO e TRANSPORTE");

    const Tabela &declaracao = TabelaObrigatoria(esquema, "DECLARACAO");
    // QHash has no defined iteration order, so when several tables are wrong, the one reported
    // first may differ between runs.
    for (auto it = porPosicao.cbegin(); it != porPosicao.cend(); ++it) {
        const Tabela &t = **it;
        // DECLARACAO is the root of the tree and has no parent. The comparison is by address, so
        // it relies on Procura returning the element stored in the schema.
        if (&t == &declaracao)
            continue;
        // Every row hangs from a declaration, directly or through its parent record, so that
        // deleting the declaration deletes it.
        const Coluna &primeira = t.colunas.first();
        // A reference is written as table.column. "DECLARACAO.In_Declaracao" splits into two
        // parts, while an empty reference splits into a single empty string and so yields no
        // parent below.
        const QStringList ref = primeira.referencia.split('.');
        const Tabela *pai = ref.size() == 2 ? esquema.Procura(ref[0]) : nullptr;
        // The parent must itself have a backup position. A longer chain needs no recursion here,
        // because the parent is an entry of this same loop and has its own first column checked in
        // its turn.
        if (!pai || !pai->posicaoCopia)
            throw ErroDados(primeira.origem + ": a primeira coluna de " + t.nome +
                            " deve referenciar DECLARACAO ou o registro pai");
        // For a direct child of the declaration both ends of the reference are fixed, the child's
        // column and the column it points to. The counter rules further down concern parents other
        // than DECLARACAO.
        if (pai == &declaracao) {
            if (!Igual(primeira.nome, "In_Declaracao") || !Igual(ref[1], "In_Declaracao"))
                throw ErroDados(primeira.origem + ": a primeira coluna de " + t.nome +
                                " deve ser In_Declaracao, referência DECLARACAO.In_Declaracao");
            continue;
        }
        // A parent row's key is its second column, numbered by the database.
        const Coluna *sequencia = pai->Procura(ref[1]);
        if (!sequencia->contador || sequencia->posicao != 1)
            throw ErroDados(sequencia->origem + ": a sequência de " + pai->nome +
                            " deve ser um contador na posição 1");
        // The child repeats the name of its parent's counter. A child whose first column is
        // In_Seq_Estabelecimento therefore needs a parent with the counter In_Seq_Estabelecimento
        // at position 1, right after the parent's own link column.
        if (!Igual(primeira.nome, sequencia->nome))
            throw ErroDados(primeira.origem + ": a primeira coluna de " + t.nome + " deve ser " +
                            sequencia->nome);
    }
}

// The first pass checks the numbering and types of the line columns and finds where they begin;
// the second compares the key columns with that place. It runs for every table in the schema, with
// or without a backup position, and a table with no Linha_ column passes.
void ValidaChavesGrade(const Tabela &t) {
    // Stays -1 until the first line column is met, and this also tells the code after the loop
    // that the table is no grid.
    int primeiraLinha = -1;
    // The number the next line column must carry. It counts line columns alone, so other columns
    // met on the way do not advance it, although one standing between two lines breaks the
    // position test.
    int esperada = 1;
    for (const auto &c : t.colunas) {
        if (!c.nome.startsWith("Linha_", Qt::CaseInsensitive))
            continue;
        // The first line column sets the base for the rest, so the block may start at any ordinal
        // but may have no gap. In PJ_LUCROS_PREJUIZOS_ACUMULADOS Linha_05 is pinned at 7, which
        // puts Linha_01 at 3, and Linha_08 must then be at 3 + 8 - 1 = 10, as pinned too. The
        // number has at least two digits, so "Linha_1" is rejected.
        if (primeiraLinha < 0)
            primeiraLinha = c.posicao;
        // The file layout consumes the line columns one after the other.
        if (c.nome.mid(6) != QString("%1").arg(esperada, 2, 10, QChar('0')) ||
            c.posicao != primeiraLinha + esperada - 1)
            throw ErroDados(c.origem + QString(": em %1 esperada Linha_%2 na posição %3")
                                           .arg(t.nome)
                                           .arg(esperada, 2, 10, QChar('0'))
                                           .arg(primeiraLinha + esperada - 1));
        // The type names are compared exactly, capitals included, unlike the column names.
        if (c.tipo != "Currency" && c.tipo != "Text")
            throw ErroDados(c.origem + ": as colunas Linha_ são Currency ou Text");
        ++esperada;
    }
    // The key order matters just for grids, so tables without line columns stop here.
    if (primeiraLinha < 0)
        return;
    // Position of the first period or column key met so far. From then on, a sheet or parent key
    // is out of order.
    int primeiroPeriodo = -1;
    for (const auto &c : t.colunas) {
        const bool chave = ChavesGrade.contains(c.nome, Qt::CaseInsensitive);
        // The two positions can't be equal, since no name in ChavesGrade begins with "Linha_". A
        // key found beyond the first line column would stand inside or after the block of values.
        if (chave && c.posicao > primeiraLinha)
            throw ErroDados(c.origem + ": a chave " + c.nome + " deve vir antes de Linha_01");
        if (ChavesPeriodo.contains(c.nome, Qt::CaseInsensitive) && primeiroPeriodo < 0)
            primeiroPeriodo = c.posicao;
        // With the columns In_Declaracao, In_Trimestre, In_Ficha, Linha_01, the second one sets
        // primeiroPeriodo to 1, and In_Ficha then fails here. With In_Ficha before In_Trimestre,
        // primeiroPeriodo is still -1 when In_Ficha is tested, and the table passes.
        if (chave && !ChavesPeriodo.contains(c.nome, Qt::CaseInsensitive) && primeiroPeriodo >= 0)
            throw ErroDados(c.origem + ": " + c.nome +
                            " deve vir antes das colunas de período e de coluna");
    }
}

// The two prefixes are tested apart because "VaTransp_" does not begin with "Va_". Names are
// matched in any case, the type exactly.
void ValidaTiposValores(const Tabela &t) {
    for (const auto &c : t.colunas)
        if ((c.nome.startsWith("Va_", Qt::CaseInsensitive) ||
             c.nome.startsWith("VaTransp_", Qt::CaseInsensitive)) &&
            c.tipo != "Currency")
            throw ErroDados(c.origem + ": valores (" + c.nome + ") são Currency");
}

// Checks each entry of PosicoesFixas against the real columns, then the exact width of TRANSPORTE,
// and last the block of creation columns in DECLARACAO.
void ValidaPosicoes(const Esquema &esquema) {
    for (const auto &p : PosicoesFixas) {
        const Tabela &t = TabelaObrigatoria(esquema, p.tabela);
        int inicio = p.primeira;
        // The markers are turned into real ordinals before the walk. A -2 entry is anchored on its
        // first name, so the block may move within the table but must stay together and in order.
        // If that name is missing, PosicaoColuna gives -1, and the range test below rejects it on
        // the first step.
        if (inicio == -1)
            inicio = t.colunas.size() - 1;
        else if (inicio == -2)
            inicio = PosicaoColuna(t, p.nomes.first());
        for (int i = 0; i < p.nomes.size(); ++i) {
            const int posicao = inicio + i;
            // The range is tested before the name because the index would otherwise run outside
            // the column list. For PJ_BENS_EXTERIOR, which starts at 0, the fifth name gives
            // position 0 + 4, so No_Descricao must be at 4.
            if (posicao < 0 || posicao >= t.colunas.size() ||
                !Igual(t.colunas[posicao].nome, p.nomes[i]))
                throw ErroDados(t.origem + QString(": %1 deve estar na posição %2 de %3")
                                               .arg(p.nomes[i])
                                               .arg(posicao)
                                               .arg(t.nome));
        }
    }
    // PosicoesFixas already pins the six names at 0 to 5, but that alone would let a seventh
    // column be added at the end.
    if (TabelaObrigatoria(esquema, "TRANSPORTE").colunas.size() != 6)
        throw ErroDados(TabelaObrigatoria(esquema, "TRANSPORTE").origem +
                        ": TRANSPORTE tem exatamente seis colunas");

    const Tabela &declaracao = TabelaObrigatoria(esquema, "DECLARACAO");
    // The names may stand in any order within the block. Being 62 different names confined to
    // ordinals 1 to 62, they fill it completely, which leaves no room there for another column and
    // makes 63 the first ordinal after it. A new creation column must be added to this list as
    // well as to the schema.
    for (const auto &nome : ColunasCriacao) {
        const int posicao = PosicaoColuna(declaracao, nome);
        // A missing column comes back as -1 and fails the lower bound, so it is reported with the
        // same message as a misplaced one. Ordinal 0 is refused too, because it belongs to
        // In_Declaracao.
        if (posicao < 1 || posicao > ColunasCriacao.size())
            throw ErroDados(declaracao.origem +
                            QString(": %1 deve estar entre as posições 1 e %2 de DECLARACAO")
                                .arg(nome)
                                .arg(ColunasCriacao.size()));
    }
}

// Each check throws ErroDados at the first problem, so one run reports one fault and later checks
// do not start.
void ValidaEsquemaDeclaracoes(const ContextoMontagem &ctx) {
    ValidaListaDeclaracao(ctx.esquema);
    for (const auto &t : ctx.esquema.tabelas) {
        ValidaChavesGrade(t);
        // The rule on value types applies to tables with a backup position; other tables may use
        // these prefixes with another type.
        if (t.posicaoCopia)
            ValidaTiposValores(t);
    }
    ValidaPosicoes(ctx.esquema);
}

// The constructor of this namespace-level object receives the label and the function during static
// initialisation, so no explicit call to the validation is needed here.
RegistroValidacao esquemaDeclaracoes("esquema das tabelas da declaração", ValidaEsquemaDeclaracoes);
} // namespace

} // namespace zovi::montagem
