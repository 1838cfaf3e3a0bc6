// The page around the program: the picture's size, the keyboard, the messages, and the
// state that the browser tests read (window.simdisque). The program (simdisque.js) calls
// in through Module.simdisquePage; web/bibliotheque.js is its side of that door.
(function () {
  'use strict';

  var cadre = document.getElementById('cadre');
  var toile = document.getElementById('ecran');
  var message = document.getElementById('message');
  var fin = document.getElementById('fin');
  var largeur = toile.width, hauteur = toile.height; // 640x480, the picture as it is drawn

  // The page's own words in each language of the program; French is the default, as the
  // page is written. The link chooses: index.html#lang=en, before the key script when both
  // are given (#lang=en&keys=...).
  var textes = {
    fr: {
      titre: 'simdisque — Simulateur de stratégies de gestion de disques',
      touches: 'Touches : 8 et 2 (ou ↑ ↓) déplacent, Espace choisit, I et R sur les requêtes, ' +
               'chiffres puis Entrée, q arrête la simulation, p la met en pause (puis n ou → un pas, ' +
               'b ou ← un pas en arrière, s jusqu\'au service suivant), + et - changent la vitesse, ' +
               'h les rappelle à l\'écran, G trace les têtes (← et → y mènent un curseur de service en service).',
      termine: 'Le programme est terminé.',
      recommencer: 'Recommencer',
      pleinEcran: 'Plein écran',
      autreLangue: 'English',
      sansWasm: 'Ce navigateur ne sait pas exécuter WebAssembly : simdisque ne peut pas y ' +
                'fonctionner. Ouvrez cette page dans un navigateur récent.',
      encodage: 'encodage d\'URL invalide',
      scriptMalForme: function (pourquoi) {
        return 'Le script de touches du lien est mal formé (' + pourquoi + ') : il est ' +
               'ignoré, le programme attend le clavier.';
      },
      langueInconnue: function (code) {
        return 'Le lien demande la langue « ' + code + ' », que le programme ne parle pas : ' +
               'il est en français.';
      },
      arret: 'Le programme s\'est arrêté sur une erreur. Rechargez la page pour recommencer.',
      nonCharge: 'Le programme (simdisque.js) n\'a pas pu être chargé.',
    },
    en: {
      titre: 'simdisque — Disk scheduling strategies simulator',
      touches: 'Keys: 8 and 2 (or ↑ ↓) move, Space chooses, I and R on the requests, ' +
               'digits then Enter, q stops the simulation, p pauses it (then n or → one pass, ' +
               'b or ← one pass back, s to the next service), + and - change the speed, ' +
               'h lists them on the screen, G draws the heads (← and → move a cursor there from service to service).',
      termine: 'The program has ended.',
      recommencer: 'Start again',
      pleinEcran: 'Full screen',
      autreLangue: 'Français',
      sansWasm: 'This browser cannot run WebAssembly: simdisque cannot work in it. Open ' +
                'this page in a recent browser.',
      encodage: 'bad URL encoding',
      scriptMalForme: function (pourquoi) {
        return 'The key script of the link is malformed (' + pourquoi + '): it is ignored, ' +
               'the program waits for the keyboard.';
      },
      langueInconnue: function (code) {
        return 'The link asks for the language "' + code + '", which the program does not ' +
               'speak: it is in French.';
      },
      arret: 'The program stopped on an error. Reload the page to start again.',
      nonCharge: 'The program (simdisque.js) could not be loaded.',
    },
  };
  // #lang=LL, then #keys=... or &keys=...; the rest of the link is the key script.
  var lien = /^#(?:lang=([^&]*))?&?(?:keys=([\s\S]*))?$/.exec(location.hash) || [];
  var langue = lien[1] === undefined ? 'fr' : lien[1];
  var langueInconnue = !Object.prototype.hasOwnProperty.call(textes, langue);
  if (langueInconnue) langue = 'fr';
  var t = textes[langue];
  document.documentElement.lang = langue;
  document.title = t.titre;
  document.querySelectorAll('[data-texte]').forEach(function (e) {
    e.textContent = t[e.getAttribute('data-texte')];
  });
  var bouton = document.getElementById('langue');
  bouton.textContent = t.autreLangue;
  bouton.lang = langue === 'en' ? 'fr' : 'en';

  function dire(texte) {
    message.textContent = texte;
    message.hidden = false;
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    dire(t.sansWasm);
    return;
  }

  // What the tests and the messages follow: 'chargement', 'occupe' (the program runs),
  // 'attente' (it waits for a key), 'termine'; how many key waits so far, and how many
  // times a key wait went to sleep; when the first one began (the title), when the last one
  // began and when the last key was given, in milliseconds since the page was opened.
  var etat = { etat: 'chargement', attentes: 0, sommeils: 0, premiereAttenteMs: null,
               derniereAttenteMs: null, derniereToucheMs: null, erreurScript: null };
  window.simdisque = etat;

  // The picture is scaled by a whole number of device pixels where it fits, else fitted.
  function ajuster() {
    var dpr = window.devicePixelRatio || 1;
    var w = cadre.clientWidth * dpr, h = cadre.clientHeight * dpr;
    var k = Math.floor(Math.min(w / largeur, h / hauteur));
    if (k < 1) k = Math.min(w / largeur, h / hauteur);
    toile.style.width = (largeur * k / dpr) + 'px';
    toile.style.height = (hauteur * k / dpr) + 'px';
  }
  new ResizeObserver(ajuster).observe(cadre);
  window.addEventListener('resize', ajuster);
  ajuster();

  document.getElementById('plein-ecran').addEventListener('click', function () {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (cadre.requestFullscreen) cadre.requestFullscreen();
    this.blur(); // Space and Enter are the program's, not the button's
  });
  document.getElementById('recommencer').addEventListener('click', function () {
    location.reload();
  });
  // The other language, kept in the link with the key script, if any: the page starts
  // anew in it.
  bouton.addEventListener('click', function () {
    var autre = langue === 'en' ? '' : 'lang=en';
    var touches = lien[2] === undefined ? '' : 'keys=' + lien[2];
    location.hash = autre + (autre && touches ? '&' : '') + touches;
    this.blur();
  });

  // The key script of a link: index.html#keys=... (the headless syntax, URL-encoded).
  var script = '';
  if (lien[2] !== undefined) {
    try {
      script = decodeURIComponent(lien[2]);
    } catch (e) {
      signalerScript(t.encodage);
    }
  }
  if (langueInconnue) dire(t.langueInconnue(lien[1]));
  // A link edited in the address bar only moves within the page: it starts anew on it.
  window.addEventListener('hashchange', function () { location.reload(); });
  function signalerScript(pourquoi) {
    etat.erreurScript = pourquoi;
    dire(t.scriptMalForme(pourquoi));
  }

  // Desynchronised: the canvas hands its frames to the compositor itself, so a run's picture,
  // which changes at every retrace, does not take the whole page through paint and commit
  // each time; that was most of what the tab cost during a normal-speed run.
  var contexte = toile.getContext('2d', { alpha: false, desynchronized: true });
  var image = contexte.createImageData(largeur, hauteur);

  // A key wait sleeps until a key comes (or until its time limit, for the cursor's blink
  // or the script's next key): no timer runs while the program waits for the keyboard.
  var reveilTouche = null, minuteur = null;
  function reveiller() {
    if (minuteur !== null) clearTimeout(minuteur);
    minuteur = null;
    var r = reveilTouche;
    reveilTouche = null;
    if (r) r();
  }

  // A turn for the browser at once: a message comes back without a timer's least delay.
  var canal = new MessageChannel(), apresTour = null;
  canal.port1.onmessage = function () {
    var r = apresTour;
    apresTour = null;
    if (r) r();
  };

  var tamponCle = 0;
  var prises = new Set(); // the keys held down that the program took, by their e.code
  // Gives the program a key pressed in the page; true when it is one of its keys.
  function donner(e) {
    if (etat.etat === 'chargement' || etat.etat === 'termine' || e.isComposing) return false;
    var altgr = e.getModifierState && e.getModifierState('AltGraph');
    if (!altgr && (e.ctrlKey || e.metaKey || e.altKey)) return false; // the browser's
    if (!tamponCle) tamponCle = Module._simdisque_tampon_cle();
    Module.stringToUTF8(e.key, tamponCle, 64);
    if (!Module._simdisque_touche()) return false;
    etat.derniereToucheMs = performance.now();
    reveiller();
    return true;
  }
  document.addEventListener('keydown', function (e) {
    if (!donner(e)) return;
    // Space would scroll, Backspace go back, the arrows scroll; the function keys, which
    // the program never reads, keep their meaning in the browser (F5 reloads).
    if (!/^F[0-9]+$/.test(e.key)) {
      e.preventDefault();
      prises.add(e.code);
    }
  });
  document.addEventListener('keyup', function (e) {
    if (prises.delete(e.code)) e.preventDefault();
  });

  window.Module = {
    arguments: ['--lang', langue],
    print: function (t) { console.log(t); },
    printErr: function (t) { console.warn(t); },
    onAbort: function () {
      dire(t.arret);
    },
    simdisquePage: {
      script: function () { return script; },
      // Rows premiereLigne to premiereLigne + lignes - 1 of the 640x480 RGBA picture at
      // adresse changed; the others are as the canvas already shows them.
      presenter: function (tas, adresse, premiereLigne, lignes) {
        var debut = premiereLigne * largeur * 4, fin = debut + lignes * largeur * 4;
        image.data.set(tas.subarray(adresse + debut, adresse + fin), debut);
        contexte.putImageData(image, 0, 0, 0, premiereLigne, largeur, lignes);
      },
      ceder: function (r) {
        apresTour = r;
        canal.port2.postMessage(0);
      },
      attendreTouche: function (r, ms) {
        etat.sommeils++;
        reveilTouche = r;
        if (ms >= 0) minuteur = setTimeout(reveiller, ms);
      },
      etat: function (n) {
        if (n === 1) {
          etat.attentes++;
          etat.etat = 'attente';
          etat.derniereAttenteMs = performance.now();
          if (etat.premiereAttenteMs === null) etat.premiereAttenteMs = etat.derniereAttenteMs;
        } else if (n === 2) {
          etat.etat = 'termine';
          fin.hidden = false;
        } else {
          etat.etat = 'occupe';
        }
      },
      erreur: function (texte) { signalerScript(texte); },
    },
  };
  window.Module.onRuntimeInitialized = function () { etat.etat = 'occupe'; };

  var programme = document.createElement('script');
  programme.src = 'simdisque.js';
  programme.onerror = function () { dire(t.nonCharge); };
  document.body.appendChild(programme);
})();
