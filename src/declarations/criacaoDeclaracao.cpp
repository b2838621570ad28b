#include "declarations/criacaoDeclaracao.h"

#include "declarations/perfilDeclaracao.h"
#include "shell/arvoreFichas.h"
#include "store/avisosMudanca.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/erros.h"
#include "store/linhasFicha.h"
#include "store/periodosDeclaracao.h"
#include "store/regNova.h"
#include "store/textos.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace zovi {

namespace {

// Columns that a copy from a stored declaration leaves alone besides those written from RegNova:
// the key, the markers of an operation in progress and the mark of an imported declaration.
const QStringList ColunasNaoCopiadas = {"In_Declaracao", "In_Operacao", "In_Decla_Excluida",
                                        "In_Importacao"};

QSqlRecord LeLinha(const QString &tabela, qint64 chave) {
    const auto linha =
        PrimeiraLinha("SELECT * FROM " + NomeTabela(tabela) + " WHERE In_Declaracao = ?", {chave});
    if (!linha)
        throw ErroZovi(Erro::SemRegistroCorrente,
                       QString("Nenhum registro atual. [%1 %2]").arg(tabela).arg(chave));
    return *linha;
}

// The DECLARACAO columns of the names as the schema spells them. Every new declaration writes
// the same names from RegNova: they are looked up once while the schema stays the same.
Guardados<QStringList, QStringList> ColunasDaNova{TabelasLidas::Nenhuma()};

QStringList ColunasEscritasNova(const QStringList &nomes) {
    auto &vistas = ColunasDaNova.Itens();
    auto it = vistas.constFind(nomes);
    if (it == vistas.constEnd()) {
        QStringList colunas;
        for (const QString &nome : nomes)
            colunas.append(NomeColuna("DECLARACAO", nome));
        it = vistas.insert(nomes, colunas);
    }
    return *it;
}

} // namespace

void CriaNovaDeclaracao(qint64 In_Declaracao_Gravada, int OpAndamento, int RespYesNo) {
    const TypeNova &r = RegNova;
    CalculaPeriodosDeclaracao(r.Da_Periodo_Inicial, r.Da_Periodo_Final, r.In_IPI, r.In_IPI_Mensal);

    QStringList nomes;
    QVariantList valores;
    const auto poe = [&](const QString &coluna, const QVariant &valor) {
        nomes.append(coluna);
        valores.append(valor);
    };
    for (const auto &[coluna, valor] : ColunasTextoNova())
        poe(coluna, valor);
    poe("In_Operacao", OpAndamento);
    poe("In_IPI_Muda_Mes", r.In_IPI_Muda_Mes);
    poe("Pri_Trimestre_Periodo", r.Pri_Trimestre_Periodo);
    poe("Ult_Trimestre_Periodo", r.Ult_Trimestre_Periodo);
    poe("Pri_Mes_Periodo", r.Pri_Mes_Periodo);
    poe("Ult_Mes_Periodo", r.Ult_Mes_Periodo);
    poe("Pri_Trimestre_Arbitramento", r.Pri_Trimestre_Arbitramento);
    poe("In_Qtd_Trimestres_Periodo", ValorTexto(r.In_Qtd_Trimestres_Periodo));
    poe("In_Qtd_Meses_Periodo", ValorTexto(r.In_Qtd_Meses_Periodo));
    QStringList colunas = ColunasEscritasNova(nomes);

    if (In_Declaracao_Gravada != 0 && RespYesNo == RespostaCopia) {
        // By name: the registration data, whatever the order of the columns.
        const QSqlRecord gravada = LeLinha("DECLARACAO", In_Declaracao_Gravada);
        const QStringList escritas = colunas;
        for (const QString &nome : NomesColunas("DECLARACAO"))
            if (!escritas.contains(nome, Qt::CaseInsensitive) &&
                !ColunasNaoCopiadas.contains(nome, Qt::CaseInsensitive)) {
                colunas.append(NomeColuna("DECLARACAO", nome));
                valores.append(gravada.value(nome));
            }
    }

    RegNova.In_Declaracao =
        ExecutaInsercao("INSERT INTO DECLARACAO (" + colunas.join(", ") + ") VALUES (" +
                            ListaMarcadores(colunas.size()) + ")",
                        valores);
}

void CarregaFields(bool CriaTabela) {
    CarregaDeclaracaoCorrente(LeLinha("DECLARACAO", RegNova.In_Declaracao));
    ExecutaComando("Insert into REPRESENTANTE_RESPONSAVEL (In_Declaracao) VALUES (?)",
                   {RegDeclaracao.In_Declaracao});
    MontaArvoreFichas();
    if (CriaTabela)
        CriaGruposDeclaracao();
}

void Copia_Representante_Responsavel(qint64 DeclaracaoExistente) {
    const QSqlRecord gravada = LeLinha("REPRESENTANTE_RESPONSAVEL", DeclaracaoExistente);
    QStringList atribuicoes;
    QVariantList valores;
    for (const QString &nome : NomesColunas("REPRESENTANTE_RESPONSAVEL")) {
        if (nome.compare("In_Declaracao", Qt::CaseInsensitive) == 0)
            continue;
        atribuicoes.append(nome + " = ?");
        valores.append(gravada.value(nome));
    }
    valores.append(RegNova.In_Declaracao);
    Executa("UPDATE REPRESENTANTE_RESPONSAVEL SET " + atribuicoes.join(", ") +
                " WHERE In_Declaracao = ?",
            valores);
}

} // namespace zovi
