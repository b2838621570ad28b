/*
 * Prepares a database of many filled declarations once per size and hands the same one out again
 * on later requests. The constructor fills one declaration, copies it, then closes and compacts
 * the file, so a new office starts with its database closed. EscritorioDe only switches the
 * message box and machine; Abre must follow before the data can be used, as it sets the program
 * folder and opens the database.
 */
#include "escritorio.h"

#include "support/declaracaoCompleta.h"
#include "support/declaracaoVerificacao.h"

#include "platform/grupoTrabalho.h"
#include "platform/pastaPrograma.h"
#include "shell/arvoreFichas.h"
#include "shell/manutencaoBanco.h"
#include "store/alteracaoCaracteristicas.h"
#include "store/bancoDados.h"
#include "store/dicionarioFichas.h"
#include "store/estadoPrograma.h"
#include "store/tabelasDeclaracao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <map>
#include <memory>
#include <utility>

namespace zovi::bench {

Escritorio::Escritorio(int declaracoes, int linhasPorLista) {
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    DefineCaixa(&caixa);
    DefineAmbienteMaquina(&ambiente);
    DefineMontagemIndiceFichas(MontaArvoreFichas);
    teste::CopiaAjuda(pasta.Caminho());
    DiretorioPrograma = pasta.Caminho();
    MontaCredenciaisBanco();
    AbreBancoPrincipal();
    teste::PreparaMotorFichas();
    chave = teste::CriaDeclaracaoCheia(teste::PerfilCompleto(1), linhasPorLista);
    // The first declaration counts, so asking for 5 makes 4 copies.
    teste::CopiasDeclaracao(chave, declaracoes - 1);
    // Compacting follows on the closed file, and the size is taken after it.
    FechaBancoPrincipal();
    CompactaBanco(Compactacao::Sempre);
    megabytes = double(QFileInfo(QDir(pasta.Caminho()).filePath(ArquivoBanco)).size()) / 1e6;
    if (const QString guarda = qEnvironmentVariable("ZOVI_BENCH_GUARDA_PASTA"); !guarda.isEmpty()) {
        const QString destino = guarda + "/" + QString::number(declaracoes);
        QDir().mkpath(destino);
        for (const char *nome : {ArquivoBanco, ArquivoGrupoTrabalho, ArquivoConfiguracao})
            QFile::copy(QDir(pasta.Caminho()).filePath(nome), destino + "/" + nome);
    }
}

void Escritorio::Abre() {
    DiretorioPrograma = pasta.Caminho();
    MontaCredenciaisBanco();
    AbreBancoPrincipal();
    CarregaDicionarios();
    CarregaTabelasFichas();
}

Escritorio &EscritorioDe(int declaracoes, int linhasPorLista) {
    static std::map<std::pair<int, int>, std::unique_ptr<Escritorio>> escritorios;
    // The lookup inserts an empty pointer for a new size, which the test below fills.
    auto &escritorio = escritorios[{declaracoes, linhasPorLista}];
    if (!escritorio)
        escritorio = std::make_unique<Escritorio>(declaracoes, linhasPorLista);
    // Another office may have been made current since, so both are set on each call.
    DefineCaixa(&escritorio->caixa);
    DefineAmbienteMaquina(&escritorio->ambiente);
    return *escritorio;
}

} // namespace zovi::bench
