/*
 * Carries a record-list sheet through loading, editing, storing and deleting, and leaves to a
 * family's virtual methods what differs: the row source, the written columns, the checks and the
 * rows of other tables. Edits live in the registro buffer from IniciaInclusao or IniciaAlteracao
 * until Grava checks and writes them or Cancela drops them. The mode string decides whether Grava
 * acts at all and whether it inserts or updates. Loading, rereading, storing and deleting run
 * through RelatandoErro, which may repeat a step, so each step must bear being run again from its
 * start.
 */
#include "sheets/records/listaRegistros.h"

#include "platform/caixaMensagem.h"
#include "store/consulta.h"
#include "store/coresCampos.h"
#include "store/declaracaoCorrente.h"
#include "store/dicionarioFichas.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"
#include "store/mensagens.h"

#include <QSqlRecord>

#include <functional>

namespace zovi {

namespace {

// The key column in SQL: a table without a counter is keyed by its rowid.
QString ColunaChave(const QString &tabela, const QString &chave) {
    return chave.compare("rowid", Qt::CaseInsensitive) == 0 ? QString("rowid")
                                                            : NomeColuna(tabela, chave);
}

// Runs a step (a whole transaction); a database failure is reported, and the step runs again
// while the answer asks for it. False when the user gave up.
bool RelatandoErro(const std::function<void()> &passo) {
    return RepeteEnquantoPedido(passo, RelataErroRegistros);
}
} // namespace

bool RelataErroRegistros(const ErroZovi &erro) {
    MensagemHabilitada = true;
    return ReportaEPedeNovaTentativa(erro);
}

// The mode is held by reference: sheets given the same string share one mode, and that string must
// outlive the object.
ListaRegistros::ListaRegistros(QString &modoFamilia, QString fichaLista, QString tabelaLista,
                               QString chaveLista)
    : modo(modoFamilia), ficha(std::move(fichaLista)), tabela(std::move(tabelaLista)),
      chave(std::move(chaveLista)) {}

bool ListaRegistros::Incluindo() const {
    return modo.toUpper() == EstadoEdicao::Incluir;
}

bool ListaRegistros::Alterando() const {
    return modo.toUpper() == EstadoEdicao::Alterar;
}

// A value that is missing or not a number converts to 0, which PodeIncluir takes as no limit.
int ListaRegistros::Limite() const {
    return ConsultaDicionarioFicha(ficha, ValorFicha::Nu_Max_Linhas).toInt();
}

bool ListaRegistros::PodeIncluir() const {
    const int limite = Limite();
    return limite <= 0 || Quantidade() < limite;
}

// 0 stands for no such row; Exclui relies on it to stop before deleting.
qint64 ListaRegistros::SeqDaLinha(int linha) const {
    if (linha < 0 || linha >= lista.rowCount())
        return 0;
    return lista.record(linha).value(chave).toLongLong();
}

int ListaRegistros::LinhaDoSeq(qint64 seq) const {
    return lista.ProcuraLinha(chave, QString::number(seq));
}

bool ListaRegistros::Carrega() {
    modo = EstadoEdicao::Grid;
    registro.clear();
    seqEditado = 0;
    const bool carregou = RelatandoErro([this] {
        VinculaLista(lista);
        if (ColunaOrdem().isEmpty())
            return;
        Transacao transacao;
        Renumera();
        transacao.Confirma();
        // The rows read by VinculaLista still carry the order numbers from before Renumera, so
        // they are read once more.
        lista.Atualiza();
    });
    // Runs even when the load failed, so an override cannot count on a filled list.
    AposCarregar();
    return carregou;
}

bool ListaRegistros::AtualizaLista() {
    return RelatandoErro([this] { lista.Atualiza(); });
}

void ListaRegistros::IniciaInclusao() {
    registro = ValoresIniciais();
    seqEditado = 0;
    ultimaFalha.reset();
    modo = EstadoEdicao::Incluir;
}

// Copies every column of the list row, even those that are not stored from the buffer; Atualiza
// later writes back just the ones in ColunasGravadas, to the row whose key is kept here.
void ListaRegistros::IniciaAlteracao(int linha) {
    const QSqlRecord linhaLista = lista.record(linha);
    registro.clear();
    for (int i = 0; i < linhaLista.count(); ++i)
        registro.insert(linhaLista.fieldName(i), linhaLista.value(i));
    seqEditado = linhaLista.value(chave).toLongLong();
    ultimaFalha.reset();
    modo = EstadoEdicao::Alterar;
}

QVariant ListaRegistros::Valor(const QString &coluna) const {
    return registro.value(coluna);
}

QString ListaRegistros::Texto(const QString &coluna) const {
    const QVariant valor = registro.value(coluna);
    return valor.isNull() ? QString() : valor.toString();
}

Moeda ListaRegistros::ValorMoeda(const QString &coluna) const {
    return Moeda::DeVariant(registro.value(coluna));
}

void ListaRegistros::DefineValor(const QString &coluna, const QVariant &valor) {
    registro.insert(coluna, valor);
}

void ListaRegistros::DefineMoeda(const QString &coluna, Moeda valor) {
    registro.insert(coluna, valor.ParaVariant());
}

void ListaRegistros::MostraMensagem(const QString &codigo, int estilo) const {
    MensagemHabilitada = true;
    ExibeMensagem(codigo, estilo, {}, {}, {}, {}, {}, modo);
}

bool ListaRegistros::Grava() {
    if (!Editando())
        return false;
    ultimaFalha = Critica();
    if (ultimaFalha) {
        MostraMensagem(ultimaFalha->codigo, Caixa::Critico);
        return false;
    }
    // Stays outside the repeated step, so its notice appears once however often the store is
    // retried.
    AntesDeGravar();
    const bool inclusao = Incluindo();
    const bool gravou = RelatandoErro([this, inclusao] {
        // Must precede Insere and Atualiza, which read the columns it fills. A retry runs it again
        // on the same buffer, so an override has to give the same result when applied twice.
        CompletaRegistro();
        Transacao transacao;
        const qint64 seq = inclusao ? Insere() : seqEditado;
        if (!inclusao)
            Atualiza();
        AposGravar(seq, inclusao);
        Renumera();
        transacao.Confirma();
        // Set after the commit, so a failed store leaves the key of the previous one.
        seqGravado = seq;
    });
    if (!gravou)
        return false;
    // Reached only once the record is stored; until then mode, buffer and key stay, so that Ok can
    // be tried again.
    modo = EstadoEdicao::Grid;
    registro.clear();
    seqEditado = 0;
    // The record is already committed, so a failed reread does not change the answer.
    AtualizaLista();
    return true;
}

// Columns and values grow in step through acrescenta, so that the nth marker binds the nth column.
// A column should come from just one of the three sources, or the INSERT would name it twice.
qint64 ListaRegistros::Insere() {
    QStringList colunas;
    QVariantList valores;
    const auto acrescenta = [&](const QString &coluna, const QVariant &valor) {
        colunas.append(NomeColuna(tabela, coluna));
        valores.append(valor);
    };
    if (const QString declaracao = ColunaDeclaracao(); !declaracao.isEmpty())
        acrescenta(declaracao, RegDeclaracao.In_Declaracao);
    const QHash<QString, QVariant> ocultos = ValoresDaInclusao();
    for (auto oculto = ocultos.constBegin(); oculto != ocultos.constEnd(); ++oculto)
        acrescenta(oculto.key(), *oculto);
    for (const QString &coluna : ColunasGravadas())
        acrescenta(coluna, registro.value(coluna));
    QSqlQuery insercao = Executa("INSERT INTO " + NomeTabela(tabela) + " (" + colunas.join(", ") +
                                     ") VALUES (" + ListaMarcadores(colunas.size()) + ")",
                                 valores);
    return insercao.lastInsertId().toLongLong();
}

void ListaRegistros::Atualiza() {
    QStringList atribuicoes;
    QVariantList valores;
    for (const QString &coluna : ColunasGravadas()) {
        atribuicoes.append(NomeColuna(tabela, coluna) + " = ?");
        valores.append(registro.value(coluna));
    }
    valores.append(seqEditado);
    ExecutaComando("UPDATE " + NomeTabela(tabela) + " SET " + atribuicoes.join(", ") + " WHERE " +
                       ColunaChave(tabela, chave) + " = ?",
                   valores);
}

// Runs the list's query afresh, because the loaded list does not yet show the row just inserted,
// changed or deleted. The keys are collected before the first UPDATE, so that writing cannot
// disturb the order being read. Keys 7, 3, 9 get 1, 2, 3; once 3 is deleted, 7 and 9 get 1 and 2.
// Callers hold the transaction.
void ListaRegistros::Renumera() {
    const QString ordem = ColunaOrdem();
    if (ordem.isEmpty())
        return;
    QList<qint64> chaves;
    QSqlQuery linhas = Executa(lista.Fonte(), lista.ValoresFonte());
    while (linhas.next())
        chaves.append(linhas.value(chave).toLongLong());
    const QString atualizacao = "UPDATE " + NomeTabela(tabela) + " SET " +
                                NomeColuna(tabela, ordem) + " = ? WHERE " +
                                ColunaChave(tabela, chave) + " = ?";
    for (int i = 0; i < chaves.size(); ++i)
        ExecutaComando(atualizacao, {i + 1, chaves[i]});
}

void ListaRegistros::Cancela() {
    modo = EstadoEdicao::Grid;
    registro.clear();
    seqEditado = 0;
    ultimaFalha.reset();
}

bool ListaRegistros::Exclui(int linha) {
    // Any edit in progress ends here, whatever the answer to the question below.
    modo = EstadoEdicao::Grid;
    MensagemHabilitada = true;
    if (ExibeMensagem(CodigoExclusao(), Caixa::SimNao | Caixa::Pergunta) != Caixa::RespSim)
        return false;
    const qint64 seq = SeqDaLinha(linha);
    if (seq == 0)
        return false;
    const bool excluiu = RelatandoErro([this, seq] {
        Transacao transacao;
        ExecutaComando("DELETE FROM " + NomeTabela(tabela) + " WHERE " +
                           ColunaChave(tabela, chave) + " = ?",
                       {seq});
        Renumera();
        transacao.Confirma();
    });
    if (excluiu) {
        AtualizaLista();
        // Comes after the reread, so that an override works on the remaining rows.
        AposExcluir();
    }
    return excluiu;
}

} // namespace zovi
