// What the page offers the program (platform/toile.cpp and platform/hote_page.cpp), linked
// into simdisque.js. The three waits sleep through Asyncify: the program's stack is put
// aside, the browser runs, and the program goes on where it stopped when the wait ends.
// The page itself (web/page.js) lives in Module.simdisquePage.
mergeInto(LibraryManager.library, {
  simdisque_page_dormir: function (ms) {
    Asyncify.handleSleep(function (reveil) {
      setTimeout(reveil, ms);
    });
  },
  simdisque_page_ceder: function () {
    Asyncify.handleSleep(function (reveil) {
      Module.simdisquePage.ceder(reveil);
    });
  },
  simdisque_page_attendre_touche: function (ms) {
    Asyncify.handleSleep(function (reveil) {
      Module.simdisquePage.attendreTouche(reveil, ms);
    });
  },
  simdisque_page_presenter: function (rgba, premiereLigne, lignes) {
    Module.simdisquePage.presenter(HEAPU8, rgba, premiereLigne, lignes);
  },
  simdisque_page_etat: function (etat) {
    Module.simdisquePage.etat(etat);
  },
  simdisque_page_erreur: function (message) {
    Module.simdisquePage.erreur(UTF8ToString(message));
  },
  simdisque_page_longueur_script: function () {
    return lengthBytesUTF8(Module.simdisquePage.script());
  },
  simdisque_page_copier_script: function (destination, taille) {
    stringToUTF8(Module.simdisquePage.script(), destination, taille);
  },
});
