// What a screen reader hears: the texts the program says for listening
// (device/host/speech.h), put into the live region #speech as they come, in
// order. A field's content is said once typing pauses (FIELD_PAUSE), and first
// when anything else comes; the search's lines only while "speak the search"
// is on; the end with its status. Every text said is kept for tests
// (minsurf.said()).
'use strict';
(function (P) {
  const $ = P.$;
  // The page's own words, spoken in the page's language alone.
  const speakWord = (russian, english) => (window.minsurfLanguage.lang === 'en' ? english : russian);
  const KINDS = ['heading', 'prompt', 'field', 'choice', 'option', 'search', 'result', 'report'];
  const FIELD_PAUSE = 500, KEPT = 6;
  const region = $('speech'), said = [];
  let pendingField = null, fieldTimer = 0;

  function speak(kind, text) {
    said.push({ at: Math.round(performance.now()), kind, text });
    const line = document.createElement('p');
    line.textContent = text;
    region.append(line);
    while (region.childElementCount > KEPT) region.firstElementChild.remove();
  }
  function fieldNow() {
    clearTimeout(fieldTimer);
    if (pendingField === null) return;
    const text = pendingField;
    pendingField = null;
    speak('field', text === '' ? speakWord('пусто', 'empty') : text);
  }

  // A text from the program, its kind by number.
  P.say = (n, text) => {
    const kind = KINDS[n] || 'text';
    if (kind === 'field') {
      pendingField = text;
      clearTimeout(fieldTimer);
      fieldTimer = setTimeout(fieldNow, FIELD_PAUSE);
      return;
    }
    fieldNow();
    if (kind === 'search' && !$('speaksearch').checked) return;
    speak(kind, text);
  };

  // The end: the last report, the end and its status.
  P.sayEnd = (status, report) => {
    fieldNow();
    const end = speakWord('Программа завершилась, статус ', 'The program has ended, status ') + status;
    speak('end', report ? report + '. ' + end : end);
  };

  P.said = () => said.map((s) => ({ ...s }));
})(window.minsurfPage);
