// The page's language, loaded first: ?lang=en|ru when given, else the choice
// the page's switch stored (localStorage), else Russian. It becomes the
// program's TOLM_LANG (web/page.js) and the page's lang attribute, and every
// word of the page follows it: in Russian the page keeps its words as they
// are, Russian beside English; in English it shows English alone. The switch
// ("English" / "Русский", among the controls, in the menu on a touch screen)
// stores the other language and loads the page again in it: the program
// starts again.
'use strict';
(function () {
  const STORED = 'minsurf.lang';
  const LANGUAGES = ['ru', 'en'];
  const params = new URLSearchParams(location.search);
  let stored = null;
  try {
    stored = localStorage.getItem(STORED);
  } catch (e) {
    // no storage (a page from the disk, a private window): the query alone
  }
  // Taken as the program takes TOLM_LANG: in lower or upper case. Another value
  // goes to the program as it is, which refuses it (status 4); the page's words
  // then keep the stored choice.
  const asked = params.get('lang');
  const known = (v) => v !== null && LANGUAGES.some((l) => v === l || v === l.toUpperCase());
  const lang = known(asked) ? asked.toLowerCase() : known(stored) ? stored.toLowerCase() : 'ru';
  document.documentElement.lang = lang;

  // setting: the program's TOLM_LANG; say(russian, english): the page's words.
  const L = window.minsurfLanguage = {
    lang,
    setting: asked !== null && !known(asked) ? asked : lang,
    say: (russian, english) => (lang === 'en' ? english : russian),
  };

  // The words index.html holds: id, English text (the attribute's, when named).
  const ENGLISH = [
    ['display', 'program screen', 'aria-label'],
    ['fullscreen', 'Fullscreen'],
    ['shot', 'Screenshot'],
    ['sound', 'Sound: on'],
    ['slower', 'Slower'],
    ['faster', 'Faster'],
    ['pause', 'Pause'],
    ['record', 'Record'],
    ['notice', 'Sound starts with the first key or click'],
    ['restart', 'Start again'],
  ];
  const $ = (id) => document.getElementById(id);
  if (lang === 'en') {
    for (const [id, text, attribute] of ENGLISH) {
      if (attribute) $(id).setAttribute(attribute, text);
      else $(id).textContent = text;
    }
    // The words that carry their English beside them (the help, the headings
    // and names of the page's parts).
    for (const e of document.querySelectorAll('[data-en]')) e.textContent = e.dataset.en;
    for (const e of document.querySelectorAll('[data-en-label]')) e.setAttribute('aria-label', e.dataset.enLabel);
  }

  // The switch: the other language, in its own words.
  const other = lang === 'en' ? 'ru' : 'en';
  const button = document.createElement('button');
  button.id = 'language';
  button.type = 'button';
  button.lang = other;
  button.textContent = other === 'en' ? 'English' : 'Русский';
  button.title = L.say('Перезапускает программу по-английски · Restarts the program in English',
    'Restarts the program in Russian');
  button.addEventListener('click', () => {
    const url = new URL(location.href);
    try {
      localStorage.setItem(STORED, other);
      url.searchParams.delete('lang');  // the stored choice from now on
    } catch (e) {
      url.searchParams.set('lang', other);
    }
    location.assign(url.href);
  });
  $('controls').insertBefore(button, $('state'));
})();
