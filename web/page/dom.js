// The page's element of this id, of the kind index.html gives it.
/** @type {<Id extends string>(id: Id) => Id extends keyof PageElements ? PageElements[Id] : HTMLElement} */
export const $ = (id) => /** @type {any} */ (document.getElementById(id));
